#include "app/scenes/scene_builders.h"
#include "app/scenes/popup_scene_parts.h"
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

void BuildMainScene(eng::Engine& e, const AppConfig&) {
  MakeCamera(e);
  CanvasPair canvases = MakeCanvases(e);
  MakeBackgrounds(canvases);
  MakePopups(e, canvases, e.CreateObject("Pages"));
}

}  // namespace aed::scenes
