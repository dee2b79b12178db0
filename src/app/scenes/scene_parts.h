#pragma once
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "flow/wiring.h"
#include "ui/double_object.h"

namespace aed {
struct AppConfig;
}

namespace aed::scenes {

// Objects every interactive scene shares: the two canvas roots, their
// backgrounds, the viewer camera.
struct CanvasPair {
  eng::Object* mobile = nullptr;  // "Canvas_MO"
  eng::Object* vr = nullptr;      // "Canvas_VR"
  DoubleObject Roots() const { return DoubleObject(mobile, vr); }
};

CanvasPair MakeCanvases(eng::Engine& e);
eng::Object* MakeCamera(eng::Engine& e);
// The viewer's gaze: the reticle "GazeReticle" (waiting reticleWaitTime
// before it clicks) and the caster that casts the head ray each frame.
eng::Object* MakeGaze(eng::Engine& e, const AppConfig& config);
DoubleObject MakeBackgrounds(const CanvasPair& canvases);
// A child laid out over the whole of its parent.
eng::Object* MakeFullRect(eng::Engine& e, const std::string& name, eng::Object* parent);
eng::Object* MakeImage(eng::Engine& e, const std::string& name, eng::Object* parent, eng::Color color);

}  // namespace aed::scenes
