#!/usr/bin/env bash
# ./run and what it starts: a bad option exits 2 before the content server is
# started; a SIGTERM to ./run ends the application and the server with it.
# usage: run_stops.sh RUN BUILD_DIR WORK
set -euo pipefail
run=$1 build=$2 work=$3

rm -rf "$work"
mkdir -p "$work/content" "$work/data"
echo "nothing.mp4,1" >"$work/content/version.txt"
printf 'run 600\n' >"$work/long.script"
export AED360_RUN_BUILD=$build AED360_RUN_CONTENT=$work/content XDG_DATA_HOME=$work/xdg

fail() {
  echo "run_stops: $*" >&2
  exit 1
}

# The child of $1 named $2, if any.
child_named() {
  local pid
  for pid in $(cat "/proc/$1/task/$1/children" 2>/dev/null); do
    [[ "$(cat "/proc/$pid/comm" 2>/dev/null)" == "$2" ]] && echo "$pid" && return
  done
  return 0
}

status=0
"$run" --headless --script "$work/long.script" --bogus >"$work/bad.out" 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a bad option gave exit status $status: $(cat "$work/bad.out")"
grep -q 'unknown option "--bogus"' "$work/bad.out" || fail "no word of the bad option: $(cat "$work/bad.out")"
if grep -q "served at" "$work/bad.out"; then fail "the server was started for a bad option"; fi

"$run" --headless --script "$work/long.script" --real-time --data-dir "$work/data" >"$work/run.out" 2>&1 &
runner=$!
app= server=
trap 'kill $runner $app $server 2>/dev/null || true' EXIT
for _ in $(seq 200); do
  app=$(child_named "$runner" aed360)
  server=$(child_named "$runner" aed360-content)
  [[ -n "$app" && -n "$server" ]] && break
  sleep 0.05
done
[[ -n "$app" && -n "$server" ]] || fail "./run did not start both (application '$app', server '$server'): $(cat "$work/run.out")"

kill -TERM "$runner"
for _ in $(seq 100); do
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$runner" 2>/dev/null; then fail "./run still runs 10 s after SIGTERM"; fi
status=0
wait "$runner" || status=$?
[[ $status -eq 143 ]] || fail "./run ended with $status after SIGTERM"
if kill -0 "$app" 2>/dev/null; then fail "aed360 ($app) still runs after ./run was stopped"; fi
if kill -0 "$server" 2>/dev/null; then fail "the content server ($server) still runs after ./run was stopped"; fi
echo "run_stops: passed"
