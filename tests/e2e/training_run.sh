#!/usr/bin/env bash
# A whole training run end to end, against the content server on loopback:
# 1. the sample Zoll video of the out-of-hospital scenario in English is
#    downloaded;
# 2. the device page leads to the experience on the phone, every
#    bookmark's question opens in file order with its English text, each is
#    answered (one wrongly, one left to time out), and the end page shows the
#    rating those answers earn; its home button returns to the menu;
# 3. on a device without gyroscope the viewer choice gives the pop-up and the
#    menu stays;
# 4. the bottom bar's menu button during a question pauses the run until the
#    pop-up's answer: "no" carries on, "yes" returns to the menu;
# 5. the same road with the keyboard alone: the focus through the menu's
#    pages, the way back, the pop-up keeping the focus and Escape its "no",
#    1 and 2 answering; then a whole run answered with 1 to the end page,
#    whose home button is pressed with the keyboard.
# The second script, and the fifth's end, are written from the sample's bookmark file and the English
# catalogue, so that it follows the content as it changes.
# usage: training_run.sh AED360 AED360_CONTENT WORK
set -euo pipefail
aed360=$1 content=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
catalogue="$here/../../assets/Languages/en.txt"
stem=ExtraOspedaliero_Zoll_en

. "$here/sample_server.sh"
serve_sample "$content" 4

python3 - "$work/content/${stem}_bookmarks.txt" "$catalogue" "$here/training_run_2_answers.script" \
  "$work/training_run_2_answers.generated.script" "$here/training_run_5_keyboard.script" \
  "$work/training_run_5_keyboard.generated.script" <<'PY'
import re, struct, sys
bookmarks, catalogue, head, out, keyboard_head, keyboard_out = sys.argv[1:]

def texts(path):
    found, key, lines = {}, None, []
    for line in open(path, encoding="utf-8").read().splitlines():
        if line.startswith("#!!") or line.startswith("##"):
            if key: found[key] = "\n".join(lines)
            key, lines = None, []
            m = re.match(r"#!!\s*(\S+)", line)
            if m: key = m.group(1)
        elif key is not None:
            lines.append(line)
    if key: found[key] = "\n".join(lines)
    return found

def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'

# Where the end page's home button leads.
BACK_IN_THE_MENU = ["until scene _1_Menu 3", "expect device SmartPhone", "until page SceneSelector 3"]

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

en = texts(catalogue)
rows = []
for line in re.split(r"\r\n|\r|\n", open(bookmarks, encoding="utf-8").read()):
    f = line.split(",")
    if len(f) == 6 and all(f):
        rows.append((float(f[1]), f[2], int(f[5])))
rows.sort(key=lambda r: r[0])
assert len(rows) >= 3, "the sample has too few bookmarks for this run"

wrong, timed_out = 1, len(rows) - 2
steps, right = [], 0
for k, (_, key, answer) in enumerate(rows):
    steps.append("until page Question 10")
    steps.append("expect text Canvas_MO/Page_Question/mainQuestiontext " + quoted(en[key]))
    if k == timed_out:
        steps.append("# left alone: the answer time runs out")
        steps.append("until page Empty 20")
        continue
    pick = answer if k != wrong else 3 - answer
    right += pick == answer
    steps.append("tap Canvas_MO/Page_Question/" + ("firstAnswerButton" if pick == 1 else "secondAnswerButton"))
    steps.append("until page Empty 3")

share = f32(f32(f32(right) / f32(len(rows))) * f32(100))
level = "GOOD" if share >= 90 else "BAD" if share < 70 else "MEDIUM"
title = en["PERFORMANCE_EXTRAOSPEDALE_%s_TITLE" % level]
description = en["PERFORMANCE_OSPEDALE_MEDIUM_TEXT" if level == "MEDIUM" else "PERFORMANCE_EXTRAOSPEDALE_%s_TEXT" % level]
steps += [
    "until page EndGame 30",
    "expect text Canvas_MO/Page_Endagame/resultText " + quoted("%s\n%d%%" % (title, int(share))),
    "expect text Canvas_MO/Page_Endagame/descriptionText " + quoted(description),
    "tap Canvas_MO/Page_Endagame/goHomeBtn",
] + BACK_IN_THE_MENU
with open(out, "w", encoding="utf-8") as o:
    o.write(open(head, encoding="utf-8").read())
    o.write("# written by training_run.sh: %d questions, %d right\n" % (len(rows), right))
    o.write("\n".join(steps) + "\n")

# The keyboard run's second pass: every question answered with 1, then the
# end page's two buttons and round again, home pressed with Enter.
steps = []
for _ in rows:
    steps += ["until page Question 10", "key 1", "until page Empty 3"]
steps += [
    "until page EndGame 30",
    "run 0.6",
    "expect focus none",
    "key Tab",
    "expect focus Canvas_MO/Page_Endagame/restartButton",
    "key Tab",
    "expect focus Canvas_MO/Page_Endagame/goHomeBtn",
    "key Tab",
    "expect focus Canvas_MO/Page_Endagame/restartButton",
    "key Shift+Tab",
    "expect focus Canvas_MO/Page_Endagame/goHomeBtn",
    "key Enter",
] + BACK_IN_THE_MENU
with open(keyboard_out, "w", encoding="utf-8") as o:
    o.write(open(keyboard_head, encoding="utf-8").read())
    o.write("# written by training_run.sh: %d questions answered with 1\n" % len(rows))
    o.write("\n".join(steps) + "\n")
PY

drive "$here/training_run_1_download.script" --real-time
drive "$work/training_run_2_answers.generated.script"
drive "$here/training_run_3_no_gyroscope.script" --gyro no
drive "$here/training_run_4_leave.script"
drive "$work/training_run_5_keyboard.generated.script"
echo "training run: all five runs passed"
