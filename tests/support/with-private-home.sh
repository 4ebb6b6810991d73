#!/usr/bin/env bash
# Runs a command with a home and XDG folders of its own, removed afterwards: what one test
# leaves there (Qt's file dialog keeps its last folder in its config) reaches neither the
# next test nor the user's own settings.
set -u
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
export HOME=$home
export XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
"$@"
