#!/bin/bash
# Replaces the installed program folder with the one inside a downloaded zip
# once the running program has ended, then opens the program again.
#
#   actualizar.sh PID ZIP DESTINO
#
#   PID      process id of the program that is updating itself
#   ZIP      the downloaded archive; its folder is the private work folder of
#            this installation and receives "actualizacion.log"
#   DESTINO  the installed program folder ("velocarainventario" and "BUILD")
#
# The zip holds one folder at its top level: the new program folder. It must
# carry an executable "velocarainventario" and a "BUILD" file whose number is
# greater than the installed one's. The new folder is first copied beside the
# installed one; the installed one is renamed aside, the new one renamed into
# place, and only then is the old one deleted. Any failure leaves (or puts
# back) the installed folder and opens it. With NO_ABRIR set to a non-empty
# value nothing is opened.
set -euo pipefail

export PATH=/usr/bin:/bin:/usr/sbin:/sbin
cd /

readonly PROGRAMA=velocarainventario
readonly ESPERAS=60

if [ "$#" -ne 3 ]; then
  exit 2
fi
readonly PID="$1"
readonly ZIP="$2"
readonly DESTINO="${3%/}"
case "$DESTINO" in
  /?*) ;;
  *) exit 2 ;;
esac
CARPETA="$(dirname -- "$ZIP")"
readonly CARPETA
readonly APARTADA="$DESTINO.anterior"
readonly ENTRANTE="$DESTINO.nueva"

exec >>"$CARPETA/actualizacion.log" 2>&1
echo "== $(date) actualizando $DESTINO"

abrir() {
  if [ -n "${NO_ABRIR:-}" ]; then
    return 0
  fi
  setsid -f "$DESTINO/$PROGRAMA" </dev/null >/dev/null 2>&1
}

fallar() {
  echo "$1"
  abrir || true
  exit 1
}

# Prints the build number kept in a program folder's BUILD file.
leer_build() {
  local archivo="$1/BUILD" valor
  if [ -L "$archivo" ] || [ ! -f "$archivo" ]; then
    return 1
  fi
  valor="$(head -c 32 -- "$archivo")"
  if [[ ! "$valor" =~ ^[0-9]{1,18}$ ]]; then
    return 1
  fi
  printf '%s' "$((10#$valor))"
}

if [[ ! "$PID" =~ ^[1-9][0-9]{0,9}$ ]]; then
  echo "identificador de proceso no válido: $PID"
  exit 2
fi

# An earlier run that stopped between its two renames left the installed
# version only at the set-aside path.
if [ ! -e "$DESTINO" ] && [ -d "$APARTADA" ]; then
  mv -T -- "$APARTADA" "$DESTINO" && echo "se recuperó la versión apartada"
fi

for ((i = 0; i < ESPERAS; i++)); do
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.5
done

if [ -L "$DESTINO" ] || [ ! -d "$DESTINO" ]; then
  fallar "no está la instalación: $DESTINO"
fi

TEMPORAL="$(mktemp -d "$CARPETA/desempaque.XXXXXX")"
readonly TEMPORAL
trap 'rm -rf -- "$TEMPORAL"' EXIT

if ! unzip -q -n "$ZIP" -d "$TEMPORAL" </dev/null; then
  fallar "no se pudo descomprimir"
fi

shopt -s nullglob dotglob
entradas=("$TEMPORAL"/*)
shopt -u nullglob dotglob
if [ "${#entradas[@]}" -ne 1 ] || [ -L "${entradas[0]}" ] || [ ! -d "${entradas[0]}" ]; then
  fallar "el zip no trae el programa"
fi
readonly NUEVA="${entradas[0]}"

if [ -L "$NUEVA/$PROGRAMA" ] || [ ! -f "$NUEVA/$PROGRAMA" ] || [ ! -x "$NUEVA/$PROGRAMA" ]; then
  fallar "el zip no trae $PROGRAMA ejecutable"
fi
nuevo="$(leer_build "$NUEVA")" || fallar "el programa nuevo no dice su compilación"
actual="$(leer_build "$DESTINO")" || fallar "la instalación no dice su compilación"
if ((nuevo <= actual)); then
  fallar "la compilación $nuevo no es más reciente que la instalada ($actual)"
fi

# The copy beside the installed folder is on its file system, so the two
# renames below are atomic.
rm -rf -- "$ENTRANTE"
if ! cp -a -T -- "$NUEVA" "$ENTRANTE"; then
  rm -rf -- "$ENTRANTE" || true
  fallar "no se pudo copiar la versión nueva junto a la actual"
fi

rm -rf -- "$APARTADA" || true
if ! mv -T -- "$DESTINO" "$APARTADA"; then
  rm -rf -- "$ENTRANTE" || true
  fallar "no se pudo apartar la versión actual"
fi

if mv -T -- "$ENTRANTE" "$DESTINO"; then
  rm -rf -- "$APARTADA" || true
  echo "actualizada"
  echo "compilación $actual -> $nuevo"
else
  echo "no se pudo poner la nueva; se restaura la anterior"
  rm -rf -- "$ENTRANTE" || true
  if ! mv -T -- "$APARTADA" "$DESTINO"; then
    echo "no se pudo restaurar la anterior; quedó en $APARTADA"
  fi
fi

rm -f -- "$ZIP" || true
abrir
