# Shared by scripts/run and scripts/test (sourced, not run): the Debian
# packages the program needs, their installation when missing, and the build.

# Building and running the application.
PAQUETES_APP=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-declarative-dev qt6-httpserver-dev qt6-pdf-dev
  qt6-multimedia-dev qcoro-qt6-dev qtkeychain-qt6-dev libqt6sql6-sqlite
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qtquick-pdf
  qml6-module-qtmultimedia qml6-module-qttest
  fonts-dejavu-core fonts-urw-base35
  libturbojpeg0-dev
  # The workshop store reads with the sqlite3 C API (headers for the build).
  libsqlite3-dev
  # The tests' window fixture turns accessibility on as a screen reader does
  # (Qt's platform accessibility, a private header).
  qt6-base-private-dev
  # What the screens load at run time: the file dialog's folder model, SVG
  # icons, the freedesktop icon theme and Qt's own Spanish texts.
  qml6-module-qt-labs-folderlistmodel libqt6svg6 adwaita-icon-theme hicolor-icon-theme
  qt6-translations-l10n
)

# Only the tests use these: a private Secret Service on its own bus, a virtual
# display, screenshots and PDF pages turned into images, update archives.
PAQUETES_PRUEBAS=(
  gnome-keyring dbus xvfb xauth imagemagick poppler-utils unzip zip
)

# The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
PAQUETES_FUZZ=(
  clang libclang-rt-14-dev
)

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
COMPILACION="$RAIZ/build"
COMPILACION_ASAN="$RAIZ/build-asan"
COMPILACION_FUZZ="$RAIZ/build-fuzz"

# Installs, with apt, whichever of the given packages are not installed yet.
# Nothing is downloaded (and the package index is not refreshed) when all are.
instalar_faltantes() {
  local instalados faltan=() p
  # dpkg-query fails when some package is unknown to dpkg; what it printed still counts.
  instalados="$( (dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null || true) \
                | awk 'substr($2, 2, 1) == "i" { print $1 }')"
  for p in "$@"; do
    grep -qxF "$p" <<<"$instalados" || faltan+=("$p")
  done
  [ "${#faltan[@]}" -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      echo "Faltan paquetes (${faltan[*]}) y hace falta ser root para instalarlos." >&2
      return 1
    fi
  fi
  echo "Instalando paquetes que faltan: ${faltan[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${faltan[@]}"
}

# Configures build/ once (CMake + Ninja) and builds what
# changed. Later runs let Ninja re-run CMake when needed.
compilar() {
  if [ ! -f "$COMPILACION/build.ninja" ]; then
    cmake -S "$RAIZ" -B "$COMPILACION" -G Ninja
  fi
  cmake --build "$COMPILACION" -j"$(nproc)" "$@"
}

# The same build under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-asan/ (scripts/test runs the tests there too). Line tables only (-g1):
# enough for the sanitizers' stack traces, a fraction of the time and disk of
# full debug information. Not optimised: the tests' time goes to Qt and the
# window, not to this code, and the build takes a quarter less.
# The libraries again under the sanitizers; the tests link the plain build's
# test objects (build first with compilar), so their sources compile once.
compilar_sanitizadores() {
  if [ ! -f "$COMPILACION_ASAN/build.ninja" ]; then
    cmake -S "$RAIZ" -B "$COMPILACION_ASAN" -G Ninja -DVELOCARA_SANITIZADORES=ON \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" \
      -DVELOCARA_PRUEBAS_COMPILADAS="$COMPILACION"
  fi
  cmake --build "$COMPILACION_ASAN" -j"$(nproc)" "$@"
}

# The fuzz targets, with clang (libFuzzer and the sanitizers), in build-fuzz/:
# a project of its own (fuzz/CMakeLists.txt), apart from the gcc builds.
compilar_fuzz() {
  if [ ! -f "$COMPILACION_FUZZ/build.ninja" ]; then
    cmake -S "$RAIZ/fuzz" -B "$COMPILACION_FUZZ" -G Ninja -DCMAKE_CXX_COMPILER=clang++
  fi
  cmake --build "$COMPILACION_FUZZ" -j"$(nproc)" "$@"
}

# Runs a command (a function of this file too) in the background at the
# lowest CPU and disk priority, its output to the file given; $! is its PID.
# It takes only what the foreground leaves idle.
en_segundo_plano() {
  local registro="$1"
  shift
  (
    renice -n 19 -p "$BASHPID" >/dev/null
    ionice -c 3 -p "$BASHPID" 2>/dev/null || true
    "$@"
  ) >"$registro" 2>&1 &
}
