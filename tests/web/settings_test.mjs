// The settings page by touch: volumes and language changed and stored at
// once (the tab closed right after and the page opened in a new one starts
// with them), then changed again and kept across a reload.
import { Harness } from './harness.mjs';
import { splashToMenu, toSettings } from './flows.mjs';

const settings = 'Canvas_MO/Page_Settings';
const cases = [{
  name: 'settings',
  locale: 'en-US',
  steps: [
    ...splashToMenu('englishButton'),
    ...toSettings,
    'dump Canvas_MO # settings',
    `tap ${settings}/musicVolumeBtn/leftButton`,
    `tap ${settings}/musicVolumeBtn/leftButton`,
    `tap ${settings}/SfcVolumeElementBtn/rightButton`,
    `tap ${settings}/languagesElemntBtn/rightButton`,
    'dump Canvas_MO # settings-changed',
    'reopen',
    'until active Canvas_MO/page2 12',
    'dump Canvas_MO # splash-in-new-tab',
    'tap Canvas_MO/page2/StartButton',
    'until active Canvas_MO/Page_SceneSelector 3',
    ...toSettings,
    'dump Canvas_MO # settings-in-new-tab',
    `tap ${settings}/musicVolumeBtn/rightButton`,
    `tap ${settings}/languagesElemntBtn/leftButton`,
    'dump Canvas_MO # settings-changed-again',
    'reload',
    'until active Canvas_MO/page2 12',
    'dump Canvas_MO # splash-after-reload',
    'tap Canvas_MO/page2/StartButton',
    'until active Canvas_MO/Page_SceneSelector 3',
    ...toSettings,
    'dump Canvas_MO # settings-after-reload',
  ],
}];

await new Harness().main(cases);
