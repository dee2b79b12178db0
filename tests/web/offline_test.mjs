// The training without network: a video downloaded while online, then the
// browser offline and the page reloaded. The page's shell comes from its
// service worker, the model shows as stored and its video plays. And a
// stored video taken away behind the page's back shows as not stored.
import { Harness } from './harness.mjs';
import { splashToMenu, toAedPage } from './flows.mjs';

const zoll = 'Canvas_MO/Page_DaeSelector/daeZollBtn';
const cases = [
  {
    name: 'reload-offline-plays-stored',
    locale: 'en-US',
    headless: ['--real-time'],
    steps: [
      ...splashToMenu('englishButton'),
      ...toAedPage,
      `tap ${zoll}`,
      `until active ${zoll}/icons/stored 60`,
      'until active Canvas_MO/Page_DaeSelector 10',
      'run 1',
      'dump Canvas_MO/Page_DaeSelector # stored-online',
      'offline',
      'reload',
      ...splashToMenu('englishButton'),
      ...toAedPage,
      `until active ${zoll}/icons/stored 10`,
      'dump Canvas_MO/Page_DaeSelector # stored-offline',
      `tap ${zoll}`,
      'until active Canvas_MO/Page_Device 10',
      'dump Canvas_MO/Page_Device # device-offline',
      'tap Canvas_MO/Page_Device/mobileBtn',
      'run 3',
    ],
  },
  {
    name: 'removed-behind-the-page',
    locale: 'en-US',
    headless: ['--real-time'],
    steps: [
      ...splashToMenu('englishButton'),
      ...toAedPage,
      `tap ${zoll}`,
      `until active ${zoll}/icons/stored 60`,
      'until active Canvas_MO/Page_DaeSelector 10',
      'run 1',
      'remove ExtraOspedaliero_Zoll_en.mp4',
      'reload',
      ...splashToMenu('englishButton'),
      ...toAedPage,
      `until active ${zoll}/icons/notStored 10`,
      'dump Canvas_MO/Page_DaeSelector # not-stored',
    ],
  },
];

await new Harness().main(cases);
