#!/usr/bin/env bash
# Benchmarks of the screens' statements on a generated agency of about a
# million jobs: builds, makes the database once (BRANTEL_BIG_DB, by default
# ~/brantel-bench/big.fdb; a 500 MB file, about 1.5 minutes) and runs
# build/bench/scale_bench with the arguments given (e.g.
# --benchmark_filter=OrderJobs). Each benchmark prints the plan of its
# statement.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export BRANTEL_BIG_DB=${BRANTEL_BIG_DB:-$HOME/brantel-bench/big.fdb}
scripts/build.sh
if [ ! -f "$BRANTEL_BIG_DB" ]; then
  mkdir -p "$(dirname "$BRANTEL_BIG_DB")"
  "$BUILD_DIR/bin/kvelar-admin" generate "$BRANTEL_BIG_DB" --workers 100000 --orders 205000
fi
"$BUILD_DIR/bench/scale_bench" "$@"
