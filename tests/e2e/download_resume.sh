#!/usr/bin/env bash
# A download killed with SIGKILL in the middle of the video continues from
# its .part in the next run: the content server (throttled, so that the kill
# lands mid-transfer) logs the Range the second run asks for, and the stored
# video is the server's byte for byte.
# usage: download_resume.sh AED360 AED360_CONTENT WORK
set -euo pipefail
aed360=$1 content=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
stem=ExtraOspedaliero_Zoll_en

. "$here/sample_server.sh"
serve_sample "$content" 3 --rate-limit 32

drive() {
  rm -f "$work/$1.log"
  # exec: when run in the background, the pid is the application's own.
  exec "$aed360" --headless --script "$here/$1" --data-dir "$work/data" --server "$url" \
    --system-language en --frame-dt 0.02 --real-time --log "$work/$1.log"
}

served="$work/content/$stem.mp4"
stored="$work/data/videos/$stem.mp4"
size=$(stat -c %s "$served")

drive download_resume_1_cut.script &
driver=$!
for _ in $(seq 600); do
  part=$(stat -c %s "$stored.part" 2>/dev/null || echo 0)
  ((part >= size / 4)) && break
  kill -0 "$driver" 2>/dev/null || { echo "the first run ended before it was killed"; exit 1; }
  sleep 0.05
done
((part >= size / 4)) || { echo "the download did not start"; exit 1; }
kill -9 "$driver"
wait "$driver" 2>/dev/null || true

[[ -f "$stored.part" && -f "$stored.part.meta" ]] || { echo "no .part and validator left by the killed run"; exit 1; }
[[ ! -e "$stored" ]] || { echo "a cut video was stored under its name"; exit 1; }
kept=$(stat -c %s "$stored.part")
((kept < size)) || { echo "the kill came after the whole video"; exit 1; }

(drive download_resume_2_continue.script)
grep -q "^GET /$stem.mp4 206 Range: bytes=[0-9]*-$" "$work/server.log" ||
  { echo "no range asked for:"; cat "$work/server.log"; exit 1; }
cmp "$served" "$stored" || { echo "the stored video is not the server's"; exit 1; }
echo "download resume: continued from byte $(grep -o "206 Range: bytes=[0-9]*" "$work/server.log" | head -1 | grep -o "[0-9]*$") of $size"
