#!/usr/bin/env bash
# The download gate end to end, against the content server on loopback:
# 1. a run downloads the Zoll video of the out-of-hospital scenario with the
#    progress panel reaching 100% and the model's stored icon;
# 2. a second run on the same data folder shows it stored at once;
# 3. after its version changes on the server, the next run whose check is due
#    (LastUpdate removed from the preferences) shows it not stored.
# usage: download_gate.sh AED360 AED360_CONTENT WORK
set -euo pipefail
aed360=$1 content=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
stem=ExtraOspedaliero_Zoll_en

rm -rf "$work/data" "$work/server.log"
mkdir -p "$work"
# The sample entry is kept between runs of the test: making it takes a while.
if [[ ! -f "$work/content/$stem.mp4" ]]; then
  "$content" sample "$work/content" --only "$stem" --duration 3 >"$work/sample.log" 2>&1
fi

"$content" serve "$work/content" --port 0 >"$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
url=
for _ in $(seq 100); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$work/server.log" | head -n1 || true)
  [[ -n "$url" ]] && break
  sleep 0.1
done
[[ -n "$url" ]] || { echo "the content server did not start:"; cat "$work/server.log"; exit 1; }

drive() {
  "$aed360" --headless --script "$here/$1" --data-dir "$work/data" --server "$url" \
    --system-language en --frame-dt 0.02 --real-time --log "$work/$1.log"
}

drive download_gate_1_download.script
drive download_gate_2_stored.script

"$content" version "$work/content" --bump "$stem.mp4" >/dev/null
python3 - "$work/data/prefs.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    prefs = json.load(f)
prefs.get("string", {}).pop("LastUpdate", None)
with open(path, "w") as f:
    json.dump(prefs, f)
PY
drive download_gate_3_stale.script
# The version bump is only in the server's copy; restore it for the next run.
"$content" version "$work/content" >/dev/null
echo "download gate: all three runs passed"
