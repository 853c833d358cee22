#!/usr/bin/env bash
# Command 2: installs what is missing, builds and runs the whole test suite.
# The tests are independent (each database lives in its own temporary folder),
# so ctest runs two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

export QT_QPA_PLATFORM=offscreen
# The tests' embedded engines share a lock folder of their own, so that a
# program left running elsewhere on the machine cannot hold them up.
if [ -z "${FIREBIRD_LOCK:-}" ]; then
  FIREBIRD_LOCK="$(mktemp -d "${TMPDIR:-/tmp}/brantel-test-locks.XXXXXX")"
  export FIREBIRD_LOCK
  trap 'rm -rf "$FIREBIRD_LOCK"' EXIT
fi
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${CTEST_JOBS:-2}"
