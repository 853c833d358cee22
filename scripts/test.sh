#!/usr/bin/env bash
# Command 2: installs what is missing, builds and runs the whole test suite.
# The tests are independent (each database lives in its own temporary folder),
# so ctest runs two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"${CTEST_JOBS:-2}"
