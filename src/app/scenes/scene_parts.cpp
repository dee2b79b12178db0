#include "app/scenes/scene_parts.h"

#include "app/config.h"
#include "engine/gaze_caster.h"
#include "engine/gaze_reticle.h"

namespace aed::scenes {

namespace {
constexpr eng::Color kBackground{0.96f, 0.96f, 0.95f, 1};
}

eng::Object* MakeFullRect(eng::Engine& e, const std::string& name, eng::Object* parent) {
  eng::Object* o = e.CreateObject(name, parent);
  eng::Transform& t = o->transform();
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 1};
  t.sizeDelta = {0, 0};
  return o;
}

eng::Object* MakeImage(eng::Engine& e, const std::string& name, eng::Object* parent, eng::Color color) {
  eng::Object* o = MakeFullRect(e, name, parent);
  o->AddComponent<eng::UiImage>()->color = color;
  return o;
}

CanvasPair MakeCanvases(eng::Engine& e) {
  CanvasPair c;
  c.mobile = e.CreateObject("Canvas_MO");
  c.mobile->AddComponent<eng::Canvas>()->mode = eng::Canvas::Mode::Screen;
  c.mobile->AddComponent<eng::UiGroup>();
  c.vr = e.CreateObject("Canvas_VR");
  auto* world = c.vr->AddComponent<eng::Canvas>();
  world->mode = eng::Canvas::Mode::World;
  world->referenceSize = {1600, 900};
  // Large enough to read and to aim the gaze at from the canvas's distance.
  world->worldScale = 0.003f;
  c.vr->AddComponent<eng::UiGroup>();
  // In front of the viewer until the flow manager places it for the head height.
  c.vr->transform().localPosition = {0, 0, 5};
  return c;
}

eng::Object* MakeCamera(eng::Engine& e) {
  // The viewer sits at the centre of the video sphere.
  eng::Object* cam = e.CreateObject("VrCamera");
  cam->tag = "MainCamera";
  return cam;
}

eng::Object* MakeGaze(eng::Engine& e, const AppConfig& config) {
  eng::Object* o = e.CreateObject("GazeReticle");
  o->AddComponent<eng::GazeReticle>()->waitTime = config.reticleWaitTime;
  o->AddComponent<eng::GazeCaster>();
  return o;
}

DoubleObject MakeBackgrounds(const CanvasPair& canvases) {
  eng::Engine& e = canvases.mobile->engine();
  return DoubleObject(MakeImage(e, "Background", canvases.mobile, kBackground),
                      MakeImage(e, "Background", canvases.vr, kBackground));
}

}  // namespace aed::scenes
