// Splash, language choice, scenario and AED pages in the browser, by touch,
// against the same pages of the headless application.
import { Harness } from './harness.mjs';
import { splashToMenu, toAedPage } from './flows.mjs';

const cases = [
  // The browser's language picks the first language; a tap keeps or changes it.
  { name: 'italian', locale: 'it-IT', choose: 'italianButton' },
  { name: 'english', locale: 'en-US', choose: 'englishButton' },
  { name: 'english-browser-italian-chosen', locale: 'en-US', choose: 'italianButton' },
].map((c) => ({
  ...c,
  steps: [...splashToMenu(c.choose), 'dump Canvas_MO # scenario', ...toAedPage, 'dump Canvas_MO # aed'],
}));

await new Harness().main(cases);
