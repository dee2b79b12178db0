#!/usr/bin/env bash
# Deleting the stored videos from the settings page: with the files of every
# entry of the video database stored, the delete button asks first; "no"
# keeps them, "yes" removes every one, and every model then shows not stored.
# usage: settings_delete.sh AED360 CONFIG WORK
set -euo pipefail
aed360=$1 config=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/data"

script="$work/delete.script"
python3 - "$config" "$work/data" "$here/settings_delete_run.script" "$script" <<'PY'
import json, os, sys
config, data, template, script = sys.argv[1:]
c = json.load(open(config))
store = os.path.join(data, c["storagePathFolderName"])
os.makedirs(store, exist_ok=True)
names = [e[k] for e in c["DBvideo"] for k in ("videoName_url", "bookmarkname_url", "bookPOIName_url", "bundleName_url")]
for n in names:
    with open(os.path.join(store, n), "w") as f:
        f.write("stored")
text = open(template).read()
kept = "".join("expect file %s\n" % n for n in names)
gone = "".join("expect no-file %s\n" % n for n in names)
open(script, "w").write(text.replace("#KEPT\n", kept).replace("#GONE\n", gone))
PY
"$aed360" --headless --script "$script" --data-dir "$work/data" --system-language en --log "$work/aed360.log"
echo "settings delete: passed"
