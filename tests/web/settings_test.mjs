// The settings page by touch: volumes and language changed, stored at once
// (the page is reloaded right after) and kept across the reload.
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
    'reload',
    'until active Canvas_MO/page2 12',
    'dump Canvas_MO # splash-after-reload',
    'tap Canvas_MO/page2/StartButton',
    'until active Canvas_MO/Page_SceneSelector 3',
    ...toSettings,
    'dump Canvas_MO # settings-kept',
  ],
}];

await new Harness().main(cases);
