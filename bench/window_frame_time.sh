#!/usr/bin/env bash
# Frame time of the aed360 window in a virtual display with Mesa's software
# OpenGL, 600 frames after 60 of warm-up at a 1280x720 window:
#   menu    the menu scene
# For each: median and 99th percentile of the frame interval and of the work
# per frame (start to swap), and the frames longer than 25 ms ("dropped" at a
# 60 fps target).
# Usage: bench/window_frame_time.sh [BUILD_DIR]   (default: build-bench-window)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench-window}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release --log-level=WARNING >/dev/null
cmake --build "$build" --target aed360 >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

measure() {
  local label=$1
  shift
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$build/aed360" --data-dir "$work/data" \
    --window-size 1280x720 --quit-after-frames 660 --frame-times-skip 60 --frame-times "$work/$label.txt" \
    "$@" >/dev/null 2>&1
  printf '%-7s' "$label"
  awk '{ v[$1] = $2 } END {
    printf " frame median %6.2f ms  p99 %6.2f ms  dropped %4d | work median %6.2f ms  p99 %6.2f ms  (%d frames)\n",
      v["frame_median_ms"], v["frame_p99_ms"], v["frame_dropped"], v["work_median_ms"], v["work_p99_ms"],
      v["frame_frames"] }' "$work/$label.txt"
}

measure menu --start-scene _1_Menu
