#!/usr/bin/env bash
# The training run in the stereo viewer, against the content server on
# loopback (the device reports a gyroscope):
# 1. the sample Zoll video of the out-of-hospital scenario in English is
#    downloaded (on the phone);
# 2. the menu in the viewer, operated by gaze only, leads to the experience,
#    whose set-up pop-ups ask for the viewer; a question is answered by resting
#    the gaze on an answer until the reticle clicks, the next with the key 1;
# 3. the viewer's close mark (Escape) during a question pauses the run and asks:
#    "no" puts the viewer back with the answer time running and the video
#    still paused, "yes" returns to the menu on the phone;
# 4. (run before the others, while the history is empty) a still head through a
#    whole run: what comes under the resting gaze is never pressed, no
#    download starts, no pop-up opens, every question runs out of time.
# usage: viewer_run.sh AED360 AED360_CONTENT WORK
set -euo pipefail
aed360=$1 content=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
stem=ExtraOspedaliero_Zoll_en

. "$here/sample_server.sh"
serve_sample "$content" 4

drive "$here/training_run_1_download.script" --real-time
drive "$here/viewer_run_3_still.script" --gyro yes
drive "$here/viewer_run_1_gaze.script" --gyro yes
drive "$here/viewer_run_2_close.script" --gyro yes
echo "viewer run: all four runs passed"
