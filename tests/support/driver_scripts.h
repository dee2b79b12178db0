#pragma once

namespace testsupport {

// A driver script's way from the menu to the experience on the phone: the
// out-of-hospital scenario with the Zoll model, whose video is stored.
inline constexpr const char* kToTheVideo =
    "load _1_Menu SmartPhone\n"
    "until page SceneSelector 3\n"
    "tap Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn\n"
    "expect active Canvas_MO/Page_DaeSelector/daeZollBtn/icons/stored\n"
    "tap Canvas_MO/Page_DaeSelector/daeZollBtn\n"
    "until page Device 3\n"
    "tap Canvas_MO/Page_Device/mobileBtn\n"
    "until scene _2_MainScene 3\n";

}  // namespace testsupport
