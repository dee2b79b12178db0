#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

void BuildMainScene(eng::Engine& e, const AppConfig&) {
  MakeCamera(e);
  CanvasPair canvases = MakeCanvases(e);
  MakeBackgrounds(canvases);
}

}  // namespace aed::scenes
