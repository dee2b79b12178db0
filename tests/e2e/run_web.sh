#!/usr/bin/env bash
# ./run --web on an already-built tree and page: a bad option exits 2 before
# the server starts; otherwise it serves the page under /app/ and the content
# at the root on loopback, prints the page's address, and stops on SIGTERM.
# usage: run_web.sh RUN BUILD_DIR WORK
set -euo pipefail
run=$1 build=$2 work=$3

rm -rf "$work"
mkdir -p "$work/content" "$work/page"
echo "nothing.mp4,1" >"$work/content/version.txt"
echo "<!doctype html><title>page</title>" >"$work/page/index.html"
export AED360_RUN_BUILD=$build AED360_RUN_CONTENT=$work/content AED360_RUN_PAGE=$work/page

fail() {
  echo "run_web: $*" >&2
  exit 1
}

status=0
"$run" --web --bogus >"$work/bad.out" 2>&1 || status=$?
[[ $status -eq 2 ]] || fail "a bad option gave exit status $status: $(cat "$work/bad.out")"
grep -q -- '--bogus' "$work/bad.out" || fail "no word of the bad option: $(cat "$work/bad.out")"
if grep -q "Serving" "$work/bad.out"; then fail "the server was started for a bad option"; fi

"$run" --web >"$work/run.out" 2>&1 &
runner=$!
trap 'kill $runner 2>/dev/null || true' EXIT
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/app/' "$work/run.out" | head -n1 || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || fail "no address of the page printed: $(cat "$work/run.out")"
[[ "$(curl -sf "$url")" == "$(cat "$work/page/index.html")" ]] || fail "$url is not the page"
[[ "$(curl -sf "${url%app/}version.txt")" == "nothing.mp4,1" ]] || fail "the content is not at the root"
if grep -q WARNING "$work/run.out"; then fail "a warning about the network without --bind: $(cat "$work/run.out")"; fi

kill -TERM "$runner"
for _ in $(seq 100); do
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$runner" 2>/dev/null; then fail "./run --web still runs 10 s after SIGTERM"; fi
if curl -s -o /dev/null "$url"; then fail "the page is still served after ./run --web stopped"; fi
echo "run_web: passed"
