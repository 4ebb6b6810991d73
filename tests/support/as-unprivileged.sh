#!/usr/bin/env bash
# Runs a command as a user without root's right to write everywhere: as nobody when
# started as root, as the caller otherwise. Tests of who may write what need that.
set -eu
if [ "$(id -u)" = 0 ]; then
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
fi
exec "$@"
