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

. "$here/sample_server.sh"
serve_sample "$content" 3

drive "$here/download_gate_1_download.script" --real-time
drive "$here/download_gate_2_stored.script" --real-time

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
drive "$here/download_gate_3_stale.script" --real-time
# The version bump is only in the server's copy; restore it for the next run.
"$content" version "$work/content" >/dev/null
echo "download gate: all three runs passed"
