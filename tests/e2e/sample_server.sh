# Sourced by the end-to-end tests that talk to the content server: a fresh
# data folder in $work, the sample entry $stem (made once and kept between
# runs: making it takes a while) served on a free loopback port, its address
# in $url; the server stops when the script ends.
# usage: serve_sample CONTENT_TOOL SECONDS [SERVE OPTIONS...]; then drive SCRIPT [OPTIONS...]
serve_sample() {
  local content=$1 seconds=$2
  shift 2
  rm -rf "$work/data" "$work/server.log"
  mkdir -p "$work"
  if [[ ! -f "$work/content/$stem.mp4" ]]; then
    "$content" sample "$work/content" --only "$stem" --duration "$seconds" >"$work/sample.log" 2>&1
  fi
  "$content" serve "$work/content" --port 0 "$@" >"$work/server.log" 2>&1 &
  server=$!
  trap 'kill $server 2>/dev/null || true' EXIT
  url=
  for _ in $(seq 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/server.log" | head -n1 || true)
    [[ -n "$url" ]] && break
    sleep 0.1
  done
  [[ -n "$url" ]] || { echo "the content server did not start:"; cat "$work/server.log"; exit 1; }
}

# One headless run of SCRIPT against the server on the shared data folder, in
# English at 50 frames a second, its log beside the data; OPTIONS are added.
drive() {
  local script=$1
  shift
  "$aed360" --headless --script "$script" --data-dir "$work/data" --server "$url" \
    --system-language en --frame-dt 0.02 --log "$work/$(basename "$script").log" "$@"
}
