#!/usr/bin/env bash
# Runs a command on a private D-Bus session whose accessibility bus is up and switched on,
# as a desktop has them while a screen reader runs: Qt programs started inside put their
# controls on that bus, and a client there reads them.
set -u
if [ -z "${POCHI_A11Y_SESSION:-}" ]; then
  exec dbus-run-session -- env POCHI_A11Y_SESSION=1 "$0" "$@"
fi

# Asking for the bus starts its launcher; switching accessibility on is what a screen
# reader does at its start. Qt looks for both when it starts.
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null; then
  echo "with-a11y-bus: the accessibility bus did not start" >&2
  exit 1
fi
exec "$@"
