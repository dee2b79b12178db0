// Steps shared by the browser tests' cases, in the driver's script words.

// From the splash screen's start page into the menu, choosing `language`
// ("italianButton" or "englishButton") on the way.
export function splashToMenu(language) {
  return [
    'until active Canvas_MO/page2 12',
    'dump Canvas_MO # splash',
    `tap Canvas_MO/page2/${language}`,
    'dump Canvas_MO # language-chosen',
    'tap Canvas_MO/page2/StartButton',
    'until active Canvas_MO/Page_SceneSelector 3',
  ];
}

export const toAedPage = [
  'tap Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn',
  'until active Canvas_MO/Page_DaeSelector 3',
];

export const toSettings = [
  'tap Canvas_MO/C_BottomBar/Settings',
  'until active Canvas_MO/Page_Settings 3',
];

export const zollButton = 'Canvas_MO/Page_DaeSelector/daeZollBtn';

// From the splash screen to the Zoll video downloaded (its progress panel
// shown on the way) and shown as stored.
export function downloadZoll(language) {
  return [
    ...splashToMenu(language),
    ...toAedPage,
    `tap ${zollButton}`,
    'until active Canvas_MO/Page_DaeSelector/downloadPanel 10',
    `until active ${zollButton}/icons/stored 60`,
    'until active Canvas_MO/Page_DaeSelector 10',
    'run 1',
  ];
}
