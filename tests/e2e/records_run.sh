#!/usr/bin/env bash
# The training records of whole runs, against the content server on loopback:
# 1. the sample Zoll video of the out-of-hospital scenario in English is
#    downloaded (no run yet: the history stays empty);
# 2. a run on the phone answers the first question rightly, the second
#    wrongly, lets the third time out and answers the rest rightly; the
#    history then holds initialized, every answered in bookmark order with
#    its response (none for the time-out), completed with the score of those
#    answers and passed or failed by the configured pass level;
# 3. a second run left from the bottom bar during its first question ends
#    with terminated;
# 4. a run in the stereo viewer, answered by gaze and left by the viewer's
#    close mark, ends with terminated too.
# The second script is written from the sample's bookmark file, so that it
# follows the content as it changes.
# usage: records_run.sh AED360 AED360_CONTENT WORK
set -euo pipefail
aed360=$1 content=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
stem=ExtraOspedaliero_Zoll_en

. "$here/sample_server.sh"
serve_sample "$content" 4

python3 - "$work/content/${stem}_bookmarks.txt" "$here/records_run_2_answers.script" \
  "$work/records_run_2_answers.generated.script" <<'PY'
import math, re, struct, sys
bookmarks, head, out = sys.argv[1:]

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]

rows = []
for line in re.split(r"\r\n|\r|\n", open(bookmarks, encoding="utf-8").read()):
    f = line.split(",")
    if len(f) == 6 and all(f):
        rows.append((float(f[1]), int(f[5])))
rows.sort(key=lambda r: r[0])
assert len(rows) >= 3, "the sample has too few bookmarks for this run"

verb = "http://adlnet.gov/expapi/verbs/"
steps, checks, right = [], [], 0
for k, (_, answer) in enumerate(rows):
    steps.append("until page Question 10")
    n = k + 2  # the history starts with initialized
    checks.append('expect record %d verb.id "%sanswered"' % (n, verb))
    checks.append('expect record %d object.id "http://aed360.example/activities/ExtraOspedaliero/Zoll/en/question/%d"'
                  % (n, k + 1))
    checks.append('expect record %d object.definition.correctResponsesPattern "[\\"%d\\"]"' % (n, answer))
    if k == 2:
        steps.append("# left alone: the answer time runs out")
        steps.append("until page Empty 20")
        checks.append('expect record %d result.response "(absent)"' % n)
        checks.append('expect record %d result.success "false"' % n)
        continue
    pick = 3 - answer if k == 1 else answer
    right += pick == answer
    steps.append("tap Canvas_MO/Page_Question/" + ("firstAnswerButton" if pick == 1 else "secondAnswerButton"))
    steps.append("until page Empty 3")
    checks.append('expect record %d result.response "%d"' % (n, pick))
    checks.append('expect record %d result.success "%s"' % (n, "true" if pick == answer else "false"))

share = f32(f32(f32(right) / f32(len(rows))) * f32(100))
outcome = "passed" if math.floor(share) >= 90 else "failed"
steps += ["until page EndGame 30",
          "expect records initialized 1",
          "expect records answered %d" % len(rows),
          "expect records completed 1",
          "expect records terminated 0",
          'expect record 1 verb.id "%sinitialized"' % verb,
          'expect record 1 object.id "http://aed360.example/activities/ExtraOspedaliero/Zoll/en"',
          'expect record 1 context.language "en"',
          'expect record 1 context.platform "aed360"']
steps += checks
steps += ['expect record -2 verb.id "%scompleted"' % verb,
          'expect record -2 result.score "{\\"raw\\":%d,\\"min\\":0,\\"max\\":%d,\\"scaled\\":%s}"'
          % (right, len(rows), repr(right / len(rows))),
          'expect record -2 result.completion "true"',
          'expect record -1 verb.id "%s%s"' % (verb, outcome),
          'expect record -1 result.success "%s"' % ("true" if outcome == "passed" else "false"),
          "tap Canvas_MO/Page_Endagame/goHomeBtn",
          "until scene _1_Menu 3",
          "expect records terminated 0"]
with open(out, "w", encoding="utf-8") as o:
    o.write(open(head, encoding="utf-8").read())
    o.write("# written by records_run.sh: %d questions, %d right\n" % (len(rows), right))
    o.write("\n".join(steps) + "\n")
PY

drive "$here/training_run_1_download.script" --real-time
drive "$here/records_run_1_none.script"
drive "$work/records_run_2_answers.generated.script"
drive "$here/records_run_3_leave.script"
drive "$here/records_run_4_viewer.script" --gyro yes
echo "records run: all runs passed"
