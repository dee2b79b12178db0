#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// The bar of application-wide buttons along the bottom of both canvases:
// "Canvas_MO/" + fixed::kBottomBarObject + "/Settings", ".../backpage", ... (one
// child per button kind, named after it). Returns the phone bar.
eng::Object* MakeBottomBar(eng::Engine& e, const CanvasPair& canvases);

}  // namespace aed::scenes
