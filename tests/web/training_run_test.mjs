// A whole training run on a phone by touch: the video downloaded with its
// progress, the device page, every question of the sample answered (one
// wrongly, one left to time out), the end page's rating, and home.
import fs from 'node:fs';
import path from 'node:path';
import { Harness, sampleContent } from './harness.mjs';
import { downloadZoll, zollButton as zoll } from './flows.mjs';

const harness = new Harness();
const content = sampleContent(harness.opts.tool, harness.opts.work);
const question = 'Canvas_MO/Page_Question';

// The right answers, in the order the video reaches its bookmarks.
const answers = fs.readFileSync(path.join(content, 'ExtraOspedaliero_Zoll_en_bookmarks.txt'), 'utf8')
  .split(/\r\n|\r|\n/).map((line) => line.split(',')).filter((f) => f.length === 6 && f.every((x) => x))
  .sort((a, b) => Number(a[1]) - Number(b[1])).map((f) => Number(f[5]));
if (answers.length < 3) throw new Error('the sample has too few bookmarks for a run');

const wrong = 1;
const timedOut = answers.length - 2;
const questions = answers.flatMap((answer, k) => {
  const steps = [`until active ${question} 10`, `dump ${question}/mainQuestiontext # question-${k + 1}`];
  // Left alone: the answer time runs out.
  if (k === timedOut) return [...steps, `until inactive ${question} 20`];
  const pick = k === wrong ? 3 - answer : answer;
  return [...steps, `tap ${question}/${pick === 1 ? 'firstAnswerButton' : 'secondAnswerButton'}`,
    `until inactive ${question} 5`];
});

const cases = [
  {
    name: 'phone-run',
    locale: 'en-US',
    headless: ['--real-time'],
    steps: [
      ...downloadZoll('englishButton'),
      'dump Canvas_MO/Page_DaeSelector # stored',
      `tap ${zoll}`,
      'until active Canvas_MO/Page_Device 10',
      'dump Canvas_MO/Page_Device # device',
      'tap Canvas_MO/Page_Device/mobileBtn',
      ...questions,
      'until active Canvas_MO/Page_Endagame 30',
      'dump Canvas_MO/Page_Endagame/resultText # rating',
      'tap Canvas_MO/Page_Endagame/goHomeBtn',
      'until active Canvas_MO/Page_SceneSelector 10',
      'dump Canvas_MO/Page_SceneSelector # home',
    ],
  },
];

await harness.main(cases);
