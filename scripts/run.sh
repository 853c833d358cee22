#!/usr/bin/env bash
# Command 1: installs what is missing, builds, creates the demo database when
# there is none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --office
scripts/build.sh

BIN="${BUILD_DIR:-build}/bin"
DB="$BIN/KVELARDB.GDB"
if [[ ! -e "$DB" ]]; then
  echo "run: creating the demo database $DB"
  echo "run: note the passwords below, they are shown only once:"
  "$BIN/kvelar-admin" demo "$DB"
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run: there is no display to show the program on." >&2
  echo "run: start it under a virtual one, for example:" >&2
  echo "       xvfb-run -a -s \"-screen 0 1600x1000x24\" $BIN/brantel" >&2
  exit 1
fi

exec "$BIN/brantel" "$@"
