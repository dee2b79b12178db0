#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// The settings, credits and disclaimer pages on both canvases:
// "Canvas_MO/Page_Settings/musicVolumeBtn/leftButton", ".../SfcVolumeElementBtn",
// ".../" + fixed::kLanguagesStepperObject + "/rightButton", ".../gyroElementToggle",
// ".../deleteVideoElementBtn", ".../creditsElementBtn", ".../disclaimerElementBtn";
// "Canvas_MO/Page_Credits/scrollRect" and "Canvas_MO/Page_Disclaimer/scrollRect"
// holding their texts.
void MakeSettingsPages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder);

}  // namespace aed::scenes
