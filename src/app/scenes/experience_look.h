#pragma once
#include "app/scenes/scene_parts.h"
#include "engine/engine.h"

namespace aed {
struct AppConfig;
}

namespace aed::scenes {

// What the experience scene's look and guidance hang on.
struct ExperienceLookParts {
  eng::Object* camera = nullptr;  // "VrCamera"
  eng::Object* video = nullptr;   // the object with the player and its adapter
  CanvasPair canvases;
  eng::Object* flow = nullptr;  // the experience flow's object
};

// The look control, the point-of-interest target and guide, the viewer's
// question arrows with the colliders they look for, and the developer
// shortcuts. The camera becomes a child of the video object, which the
// gyroscope turns; swipes turn the video sphere, which carries the target.
void MakeExperienceLook(eng::Engine& e, const Wiring& run, const ExperienceLookParts& parts, const AppConfig& config);

}  // namespace aed::scenes
