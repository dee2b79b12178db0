// Credits and disclaimer, opened from the settings page by touch, in both languages.
import { Harness } from './harness.mjs';
import { splashToMenu, toSettings } from './flows.mjs';

const cases = [
  { name: 'text-pages-english', locale: 'en-US', choose: 'englishButton' },
  { name: 'text-pages-italian', locale: 'it-IT', choose: 'italianButton' },
].map((c) => ({
  ...c,
  steps: [
    ...splashToMenu(c.choose),
    ...toSettings,
    'tap Canvas_MO/Page_Settings/creditsElementBtn',
    'until active Canvas_MO/Page_Credits 3',
    'dump Canvas_MO # credits',
    'tap Canvas_MO/C_BottomBar/backpage',
    'until active Canvas_MO/Page_Settings 3',
    'tap Canvas_MO/Page_Settings/disclaimerElementBtn',
    'until active Canvas_MO/Page_Disclaimer 3',
    'dump Canvas_MO # disclaimer',
  ],
}));

await new Harness().main(cases);
