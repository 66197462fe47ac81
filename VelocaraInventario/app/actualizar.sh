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
# greater than the installed one's. Its declared size and number of entries
# are checked before anything is unpacked, and the bytes its entries really
# unpack to are counted (to the limit) before they are written; what is
# unpacked gets plain modes (0755 for folders and executables, 0644 for the
# rest).
#
# The installed program is swapped so that DESTINO/velocarainventario always
# starts a whole program, old or new, even if this script is killed at any
# point:
# - A plain program folder is exchanged with a copy of the new one made beside
#   it, in one atomic step (renameat2 with RENAME_EXCHANGE), and only then is
#   the old one deleted.
# - Where the file system cannot exchange two folders, the installation keeps
#   its versions inside itself: DESTINO/compilacion-N holds version N,
#   DESTINO/actual is a link to the one in use, and DESTINO/velocarainventario
#   and DESTINO/BUILD are links through "actual". A new version is copied in
#   and "actual" is replaced by a new link in one rename; a plain folder is
#   turned into this layout the same way, its program file replaced by the
#   link in one rename. An installation in this layout is always updated so.
# Any failure leaves (or puts back) the installed program and opens it. With
# NO_ABRIR set to a non-empty value nothing is opened. Tests may lower the
# unpacking limits (LIMITE_BYTES, LIMITE_ENTRADAS), forbid the exchange
# (SIN_INTERCAMBIO), have the script killed at a step (DETENER_EN) and make
# putting the new version in place fail (FALLAR_EN=poner).
set -euo pipefail

export PATH=/usr/bin:/bin:/usr/sbin:/sbin
cd /

readonly PROGRAMA=velocarainventario
readonly PREFIJO=compilacion-
readonly ESPERAS=60
# What the zip may unpack to.
LIMITE_BYTES_ZIP=$((1024 * 1024 * 1024))
LIMITE_ENTRADAS_ZIP=20000
if [[ "${LIMITE_BYTES:-}" =~ ^[0-9]{1,12}$ ]] && ((LIMITE_BYTES < LIMITE_BYTES_ZIP)); then
  LIMITE_BYTES_ZIP=$LIMITE_BYTES
fi
if [[ "${LIMITE_ENTRADAS:-}" =~ ^[0-9]{1,9}$ ]] && ((LIMITE_ENTRADAS < LIMITE_ENTRADAS_ZIP)); then
  LIMITE_ENTRADAS_ZIP=$LIMITE_ENTRADAS
fi
readonly LIMITE_BYTES_ZIP LIMITE_ENTRADAS_ZIP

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

# Tests: the script dies here as a killed process would.
paso() {
  if [ "${DETENER_EN:-}" = "$1" ]; then
    kill -KILL $$
  fi
}

# Exchanges two paths in one step (renameat2 with RENAME_EXCHANGE); fails
# when the system or the file system cannot.
intercambiar() {
  local numero
  if [ -n "${SIN_INTERCAMBIO:-}" ] || ! command -v perl >/dev/null; then
    return 1
  fi
  case "$(uname -m)" in
    x86_64) numero=316 ;;
    aarch64 | riscv64) numero=276 ;;
    i?86) numero=353 ;;
    armv7l | armv6l) numero=382 ;;
    ppc64le | ppc64) numero=357 ;;
    s390x) numero=347 ;;
    *) return 1 ;;
  esac
  perl -e 'exit(syscall($ARGV[0] + 0, -100, $ARGV[1], -100, $ARGV[2], 2) == 0 ? 0 : 1)' \
    "$numero" "$1" "$2"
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

# Replaces (or makes) the link DESTINO/$1 with one to $2, in one rename.
enlazar() {
  local temporal="$DESTINO/.enlace-$$"
  rm -f -- "$temporal"
  if ! ln -s -- "$2" "$temporal"; then
    return 1
  fi
  if ! mv -f -T -- "$temporal" "$DESTINO/$1"; then
    rm -f -- "$temporal" || true
    return 1
  fi
}

# An installation that keeps its versions inside it: prints the name of the
# version folder in use. Fails for a plain program folder, and for links this
# script did not make.
version_en_uso() {
  local programa enlace
  if [ ! -L "$DESTINO/$PROGRAMA" ] || [ ! -L "$DESTINO/actual" ]; then
    return 1
  fi
  programa="$(readlink -- "$DESTINO/$PROGRAMA")" || return 1
  enlace="$(readlink -- "$DESTINO/actual")" || return 1
  if [ "$programa" != "actual/$PROGRAMA" ] || [[ ! "$enlace" =~ ^${PREFIJO}[0-9]{1,18}$ ]]; then
    return 1
  fi
  if [ -L "$DESTINO/$enlace" ] || [ ! -d "$DESTINO/$enlace" ]; then
    return 1
  fi
  printf '%s' "$enlace"
}

# In an installation that keeps its versions inside it, leaves only the
# version in use ($1), its links and BUILD through "actual": what a killed run
# or the plain folder it was made from left is removed.
ordenar_versiones() {
  if [ "$(readlink -- "$DESTINO/BUILD" 2>/dev/null)" != actual/BUILD ]; then
    enlazar BUILD actual/BUILD || return 1
  fi
  find "$DESTINO" -mindepth 1 -maxdepth 1 ! -name "$PROGRAMA" ! -name BUILD ! -name actual ! -name "$1" \
    -exec rm -rf -- {} +
}

if [[ ! "$PID" =~ ^[1-9][0-9]{0,9}$ ]]; then
  echo "identificador de proceso no válido: $PID"
  exit 2
fi

# An update by an earlier version of this script, which renamed the installed
# folder aside before renaming the new one in, and was stopped in between, left
# the installed version only at the set-aside path.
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

# What a killed run left unpacked in this private folder.
rm -rf -- "$CARPETA"/desempaque.* || true
TEMPORAL="$(mktemp -d "$CARPETA/desempaque.XXXXXX")"
readonly TEMPORAL
trap 'rm -rf -- "$TEMPORAL"' EXIT

# "N files, X bytes uncompressed, Y bytes compressed: …"
resumen="$(unzip -Zt -- "$ZIP" 2>/dev/null </dev/null)" || fallar "no se pudo descomprimir"
if [[ ! "$resumen" =~ ^([0-9]+)\ files?,\ ([0-9]+)\ bytes\ uncompressed ]]; then
  fallar "no se pudo descomprimir"
fi
if ((${#BASH_REMATCH[1]} > 9 || BASH_REMATCH[1] > LIMITE_ENTRADAS_ZIP)); then
  fallar "el zip trae demasiados archivos"
fi
if ((${#BASH_REMATCH[2]} > 15 || BASH_REMATCH[2] > LIMITE_BYTES_ZIP)); then
  fallar "el zip es demasiado grande al descomprimirlo"
fi

# The sizes above are what the zip declares, and a zip can lie: its entries
# are unpacked once to nowhere and the bytes that really come out are counted,
# stopping at the limit.
reales="$( (unzip -p -- "$ZIP" </dev/null 2>/dev/null || true) | head -c $((LIMITE_BYTES_ZIP + 1)) | wc -c)"
if ((reales > LIMITE_BYTES_ZIP)); then
  fallar "el zip es demasiado grande al descomprimirlo"
fi

# No unpacked file may outgrow the whole limit either, and what was written
# is counted again.
if ! (ulimit -f $((LIMITE_BYTES_ZIP / 1024 + 1)) && unzip -q -n "$ZIP" -d "$TEMPORAL" </dev/null); then
  fallar "no se pudo descomprimir"
fi
escritos="$(find "$TEMPORAL" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%d", s }')"
if [[ ! "$escritos" =~ ^[0-9]+$ ]] || ((escritos > LIMITE_BYTES_ZIP)); then
  fallar "el zip es demasiado grande al descomprimirlo"
fi

shopt -s nullglob dotglob
entradas=("$TEMPORAL"/*)
shopt -u nullglob dotglob
if [ "${#entradas[@]}" -ne 1 ] || [ -L "${entradas[0]}" ] || [ ! -d "${entradas[0]}" ]; then
  fallar "el zip no trae el programa"
fi
readonly NUEVA="${entradas[0]}"

# Plain modes, whatever the zip carried (0777, setuid…).
find "$NUEVA" -type d -exec chmod 0755 -- {} + &&
  find "$NUEVA" -type f -perm /111 -exec chmod 0755 -- {} + &&
  find "$NUEVA" -type f ! -perm /111 -exec chmod 0644 -- {} + ||
  fallar "no se pudieron ajustar los permisos"

# A symbolic link may only point inside the program folder: one that leaves it
# (lib -> /etc, ../../x) would put whatever it names in the program. Each link
# is judged by its own text, so a chain of links stays inside too.
raiz_nueva="$(realpath -s -- "$NUEVA")" || fallar "el zip no trae el programa"
while IFS= read -r -d '' enlace; do
  objetivo="$(readlink -- "$enlace")" || fallar "el zip trae un enlace ilegible"
  if [[ "$objetivo" != /* ]]; then
    objetivo="$(dirname -- "$enlace")/$objetivo"
  fi
  objetivo="$(realpath -m -s -- "$objetivo")" || fallar "el zip trae un enlace ilegible"
  if [[ "$objetivo" != "$raiz_nueva"/* ]]; then
    fallar "el zip trae un enlace que sale de la carpeta del programa"
  fi
done < <(find "$NUEVA" -type l -print0)

if [ -L "$NUEVA/$PROGRAMA" ] || [ ! -f "$NUEVA/$PROGRAMA" ] || [ ! -x "$NUEVA/$PROGRAMA" ]; then
  fallar "el zip no trae $PROGRAMA ejecutable"
fi
nuevo="$(leer_build "$NUEVA")" || fallar "el programa nuevo no dice su compilación"
if en_uso="$(version_en_uso)"; then
  ordenar_versiones "$en_uso" || true
  actual="$(leer_build "$DESTINO/$en_uso")" || fallar "la instalación no dice su compilación"
else
  en_uso=""
  actual="$(leer_build "$DESTINO")" || fallar "la instalación no dice su compilación"
fi
if ((nuevo <= actual)); then
  fallar "la compilación $nuevo no es más reciente que la instalada ($actual)"
fi

PADRE="$(dirname -- "$DESTINO")"
readonly PADRE
readonly VERSION="$PREFIJO$nuevo"
rm -rf -- "$ENTRANTE" "$DESTINO/$VERSION"

terminar_bien() {
  echo "actualizada"
  echo "compilación $actual -> $nuevo"
  rm -f -- "$ZIP" || true
  abrir
  exit 0
}

# Copies the new version to $1 and writes it to the disk.
copiar_nueva() {
  if ! cp -a -T -- "$NUEVA" "$1"; then
    rm -rf -- "$1" || true
    fallar "no se pudo copiar la versión nueva junto a la actual"
  fi
  if ! find "$1" \( -type f -o -type d \) -exec sync -- {} +; then
    rm -rf -- "$1" || true
    fallar "no se pudo escribir la versión nueva en el disco"
  fi
}

if [ -z "$en_uso" ]; then
  # A plain program folder: a copy beside it, on its file system, exchanged
  # with it in one step.
  copiar_nueva "$ENTRANTE"
  paso antes
  if intercambiar "$ENTRANTE" "$DESTINO"; then
    # The installed path now holds the new version; the old one is at ENTRANTE.
    paso intercambiada
    sync -- "$PADRE" || true
    rm -rf -- "$ENTRANTE" || true
    terminar_bien
  fi
  # No exchange here: the installation takes the copy inside it.
  if ! mv -T -- "$ENTRANTE" "$DESTINO/$VERSION"; then
    rm -rf -- "$ENTRANTE" || true
    fallar "no se pudo copiar la versión nueva junto a la actual"
  fi
else
  copiar_nueva "$DESTINO/$VERSION"
fi
sync -- "$DESTINO" || true
paso copiada

# Each step below is one rename: whoever starts DESTINO/velocarainventario in
# between gets the old version or the new one, whole.
if [ "${FALLAR_EN:-}" = poner ] || ! enlazar actual "$VERSION"; then
  if [ -z "$en_uso" ]; then
    rm -f -- "$DESTINO/actual" || true
  fi
  rm -rf -- "$DESTINO/$VERSION" || true
  fallar "no se pudo poner la nueva; queda la anterior"
fi
paso cambiada
if [ -z "$en_uso" ]; then
  # A plain folder until now: its program file becomes the link, and only
  # then is the old version's content removed.
  if ! enlazar "$PROGRAMA" "actual/$PROGRAMA"; then
    rm -f -- "$DESTINO/actual" || true
    rm -rf -- "$DESTINO/$VERSION" || true
    fallar "no se pudo poner la nueva; queda la anterior"
  fi
  paso programa
fi
sync -- "$DESTINO" || true
ordenar_versiones "$VERSION" || echo "no se pudo quitar todo lo de la versión anterior"
sync -- "$DESTINO" || true
terminar_bien
