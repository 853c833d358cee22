#!/usr/bin/env bash
# Benchmarks on a generated agency of about a million jobs: builds, makes the
# database once (BRANTEL_BIG_DB, by default ~/brantel-bench/big.fdb; a 500 MB
# file, about 1.5 minutes) and runs build/bench/scale_bench (the screens'
# statements, each printing its plan) and build/bench/workers_register_bench
# (start-up, the worker register, the selection dialog) with the arguments
# given (e.g. --benchmark_filter=OrderJobs). BENCHES names the programs to
# run (default: both).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export BRANTEL_BIG_DB=${BRANTEL_BIG_DB:-$HOME/brantel-bench/big.fdb}
scripts/build.sh
if [ ! -f "$BRANTEL_BIG_DB" ]; then
  mkdir -p "$(dirname "$BRANTEL_BIG_DB")"
  "$BUILD_DIR/bin/kvelar-admin" generate "$BRANTEL_BIG_DB" --workers 100000 --orders 205000
fi
for bench in ${BENCHES:-scale_bench workers_register_bench}; do
  "$BUILD_DIR/bench/$bench" "$@"
done
