#!/usr/bin/env bash
# Runs one fuzz target as a test: its committed corpus first (read only; new
# inputs go to a work folder in the build), then a bounded number of new
# inputs. A crash leaves its input in the work folder and fails the test.
# usage: run_target.sh TARGET CORPUS WORK RUNS SECONDS
set -euo pipefail
target=$1 corpus=$2 work=$3 runs=$4 seconds=$5
mkdir -p "$work/new" "$work/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/new" "$corpus"
