#!/usr/bin/env bash
# Frame time and processor cost of the aed360 window in a virtual display with
# Mesa's software OpenGL, at a 1280x720 window:
#   menu    the menu scene, 600 frames after 60 of warm-up, every frame drawn
#   idle    the menu scene left alone for 20 s: the window draws only when
#           something changes, so this is what an idle menu costs
#   video   a 1920x960 30 fps clip playing through mpv on the video sphere
#           (--play: the experience scene), 600 frames after 60 of warm-up
#   viewer  the same clip in the stereo view (--stereo-view): both eyes drawn
#           from the one picture mpv uploads, through the lens pass; the line
#           after it gives its work per frame over the phone view's
# For the frame runs: median and 99th percentile of the frame interval and of
# the work per frame (start to swap), and the frames longer than 25 ms
# ("dropped" at a 60 fps target).
# Beside them the mpv player program plays the same clip in its own 1280x720
# window under the same virtual display (600 frames, timed): its wall time and
# the frames it dropped.
# Every run also gives its processor use: user + system seconds of the program
# (start-up included, the display server not) over its wall time; 100% is one
# processor kept busy.
# Everything runs twice: on all processors, then on two (taskset -c 0,1).
# Usage: bench/window_frame_time.sh [BUILD_DIR]   (default: build-bench-window)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench-window}"

# The mpv player program is used only by this benchmark, as the yardstick;
# the application itself links libmpv.
if ! command -v mpv >/dev/null; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends mpv >/dev/null ||
    { "${sudo_cmd[@]}" apt-get update -qq && "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends mpv >/dev/null; }
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release --log-level=WARNING >/dev/null
cmake --build "$build" --target aed360 >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# 30 s of the moving test picture with its frame number: longer than either run.
clip="$work/clip.mp4"
ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=size=1920x960:rate=30" -t 30 \
  -vf "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='%{n}':x=900:y=440:fontsize=96" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$clip"

pin=()  # what the programs run under: nothing, or taskset

# Runs a program in the virtual display, both under "${pin[@]}": its messages to
# $work/LABEL.log, and "user system wall" seconds of the program itself to
# $work/LABEL.time.
timed() {
  local label=$1
  shift
  LOG="$work/$label.log" TIMES="$work/$label.time" LIBGL_ALWAYS_SOFTWARE=1 \
    "${pin[@]}" xvfb-run -a -s "-screen 0 1280x720x24" \
    bash -c 'TIMEFORMAT="%U %S %R"; { time "$@" >/dev/null 2>"$LOG"; } 2>"$TIMES"' _ "$@" >/dev/null 2>&1 || true
}

cpu_of() { awk '{ if ($3 > 0) printf "%.0f%%", 100 * ($1 + $2) / $3; else printf "-" }' "$work/$1.time"; }

# A run whose scene failed (a clip that would not play) measures nothing useful.
check_log() {
  if grep -q '^ERROR: ' "$work/$1.log"; then
    echo "$1: the run logged errors:" >&2
    grep '^ERROR: ' "$work/$1.log" >&2
  fi
}

measure() {
  local label=$1
  shift
  rm -f "$work/$label.txt"
  timed "$label" "$build/aed360" --data-dir "$work/data" --window-size 1280x720 --quit-after-frames 660 \
    --frame-times-skip 60 --frame-times "$work/$label.txt" "$@"
  check_log "$label"
  printf '%-7s' "$label"
  awk -v cpu="$(cpu_of "$label")" '{ v[$1] = $2 } END {
    printf " frame median %6.2f ms  p99 %6.2f ms  dropped %4d | work median %6.2f ms  p99 %6.2f ms  (%d frames) | cpu %s\n",
      v["frame_median_ms"], v["frame_p99_ms"], v["frame_dropped"], v["work_median_ms"], v["work_p99_ms"],
      v["frame_frames"], cpu
    printf "        of the work: sphere picture (video upload) median %5.2f ms  p99 %5.2f ms\n",
      v["picture_median_ms"], v["picture_p99_ms"] }' "$work/$label.txt"
}

measure_idle() {
  rm -f "$work/idle.txt"
  timed idle "$build/aed360" --data-dir "$work/data" --window-size 1280x720 --start-scene _1_Menu --quit-after 20 \
    --frame-times-skip 0 --frame-times "$work/idle.txt"
  check_log idle
  printf '%-7s' idle
  awk -v cpu="$(cpu_of idle)" '{ v[$1] = $2 } END {
    printf " the menu left alone for 20 s: %d frames drawn | cpu %s\n", v["work_frames"], cpu }' "$work/idle.txt"
}

# mpv's own counters when the file ends: frames the output dropped, frames the
# decoder dropped to keep up, and (display-synced runs) mistimed or delayed
# ones; and the seconds from the file being open to its end.
cat >"$work/drops.lua" <<'EOF'
local opened = nil
mp.register_event("file-loaded", function() opened = mp.get_time() end)
mp.register_event("end-file", function()
  local f = io.open(mp.get_opt("drops-file"), "w")
  local function count(name) return mp.get_property_number(name, 0) end
  f:write(string.format("seconds %.3f\nvo %d\ndecoder %d\nmistimed %d\ndelayed %d\n",
    opened and (mp.get_time() - opened) or -1, count("frame-drop-count"), count("decoder-frame-drop-count"),
    count("mistimed-frame-count"), count("vo-delayed-frame-count")))
  f:close()
end)
EOF

measure_mpv() {
  rm -f "$work/mpv.txt"
  # --gpu-sw: mpv's OpenGL output refuses Mesa's software renderer otherwise.
  timed mpv mpv --no-config --really-quiet --no-audio --vo=gpu --gpu-sw --geometry=1280x720 --frames=600 --untimed=no \
    --script="$work/drops.lua" --script-opts=drops-file="$work/mpv.txt" --log-file="$work/mpv.mpvlog" "$clip"
  printf '%-7s' mpv
  awk -v cpu="$(cpu_of mpv)" '{ v[$1] = $2 } END {
    printf " 600 frames in %5.2f s (%.2f s at 30 fps)  dropped: output %d, decoder %d | mistimed %d, delayed %d | cpu %s\n",
      v["seconds"], 600 / 30, v["vo"], v["decoder"], v["mistimed"], v["delayed"], cpu }' "$work/mpv.txt"
  grep -m1 -o 'VO: \[[a-z_]*\].*' "$work/mpv.mpvlog" | sed 's/^/        mpv /' || true
}

# The viewer's work and video upload per frame over the phone view's, from
# the last two runs.
compare_viewer() {
  awk '{ v[FILENAME, $1] = $2 } END {
    a = ARGV[1]; b = ARGV[2]
    if (v[a, "work_median_ms"] > 0 && v[a, "picture_median_ms"] > 0)
      printf "        viewer / video: work median %.2f x, p99 %.2f x | upload median %.2f x, p99 %.2f x\n",
        v[b, "work_median_ms"] / v[a, "work_median_ms"], v[b, "work_p99_ms"] / v[a, "work_p99_ms"],
        v[b, "picture_median_ms"] / v[a, "picture_median_ms"], v[b, "picture_p99_ms"] / v[a, "picture_p99_ms"] }' \
    "$work/video.txt" "$work/viewer.txt"
}

round() {
  measure menu --start-scene _1_Menu
  measure_idle
  measure video --play "$clip"
  measure viewer --play "$clip" --stereo-view
  compare_viewer
  measure_mpv
}

echo "all $(nproc) processors:"
round
if command -v taskset >/dev/null && [[ $(nproc) -ge 2 ]]; then
  pin=(taskset -c 0,1)
  echo "two processors (taskset -c 0,1):"
  round
fi
