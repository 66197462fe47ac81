#!/bin/sh
# Runs a test program on a private session bus of its own, on which no service
# is started on demand. Without dbus-run-session the program still runs and is
# told so, and skips what needs the bus.
prueba="$1"
shift
if ! command -v dbus-run-session >/dev/null 2>&1; then
    VELOCARA_BUS_PRIVADO=sin-herramientas exec "$prueba" "$@"
fi
VELOCARA_BUS_PRIVADO=1 exec dbus-run-session --config-file="$(dirname "$0")/bus_privado.conf" -- "$prueba" "$@"
