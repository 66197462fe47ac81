#!/bin/sh
# Runs a test program against a Secret Service of its own: a private session
# bus with gnome-keyring, unlocked without a prompt, in a temporary home that
# is removed afterwards. Without those tools the program still runs and is told
# so, and skips what needs them.
prueba="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    VELOCARA_LLAVERO_REAL=sin-herramientas exec "$prueba" "$@"
fi
hogar=$(mktemp -d) || exit 1
trap 'rm -rf "$hogar"' EXIT
mkdir -m 700 "$hogar/runtime"
HOME="$hogar" XDG_DATA_HOME="$hogar/data" XDG_CONFIG_HOME="$hogar/config" XDG_CACHE_HOME="$hogar/cache" \
XDG_RUNTIME_DIR="$hogar/runtime" VELOCARA_LLAVERO_REAL=1 \
    dbus-run-session -- sh -c 'printf %s pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$@"' \
    sh "$prueba" "$@"
