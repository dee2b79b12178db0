// The training without network: a video downloaded while online, then the
// browser offline and the page reloaded. The page's shell comes from its
// service worker, the model shows as stored and its video plays. And a
// stored video taken away behind the page's back shows as not stored.
import { Harness } from './harness.mjs';
import { downloadZoll, splashToMenu, toAedPage, zollButton as zoll } from './flows.mjs';

const cases = [
  {
    name: 'reload-offline-plays-stored',
    locale: 'en-US',
    headless: ['--real-time'],
    steps: [
      ...downloadZoll('englishButton'),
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
      ...downloadZoll('englishButton'),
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
