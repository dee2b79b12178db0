// The pop-ups a download meets before it starts: no network (the browser
// offline) and no space (the storage estimate leaves little free, or the
// browser's quota runs out during the write).
import { Harness } from './harness.mjs';
import { splashToMenu, toAedPage } from './flows.mjs';

const popUp = 'Canvas_MO/Page_PopUpOneButton';
const chooseModel = [
  'tap Canvas_MO/Page_DaeSelector/daeZollBtn',
  `until active ${popUp} 10`,
  'dump Canvas_MO # pop-up',
  `tap ${popUp}/okButton`,
  'dump Canvas_MO # after-ok',
];
const cases = [
  { name: 'no-network', locale: 'en-US', choose: 'englishButton', before: ['offline'] },
  { name: 'no-network-italian', locale: 'it-IT', choose: 'italianButton', before: ['offline'] },
  { name: 'no-space', locale: 'en-US', choose: 'englishButton', freeMB: 10, headless: ['--free-mb', '10'], before: [] },
  // The same with the content on another origin (?server=): the size query
  // crosses origins and must read the answer's headers.
  { name: 'no-space-other-origin', locale: 'en-US', choose: 'englishButton', freeMB: 10, headless: ['--free-mb', '10'],
    before: [], otherServer: true },
  // The estimate says there is room, the browser's quota says otherwise as
  // the video is written: the same pop-up as for too little space.
  { name: 'no-space-real-quota', locale: 'en-US', choose: 'englishButton', freeMB: 1000, quotaBytes: 40000,
    headless: ['--free-mb', '0'], before: [],
    errors: ['the browser refused to store the file: its storage quota is used up'] },
].map((c) => ({ ...c, steps: [...splashToMenu(c.choose), ...toAedPage, ...c.before, ...chooseModel] }));

await new Harness().main(cases);
