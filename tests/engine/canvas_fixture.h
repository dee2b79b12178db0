/*
 * Builds small UI trees on a headless engine, so that layout and presses can be tested at a known
 * screen size. A test makes a canvas first, then hangs rects and buttons under it by passing the
 * parent. The engine owns the objects, so the returned pointers are good only while the fixture
 * lives.
 */
#pragma once
#include <string>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace canvas_test {

// An engine whose headless screen has a chosen size, with helpers that build
// canvases and rects.
struct CanvasFixture {
  eng::Engine engine;

  explicit CanvasFixture(int width = 1080, int height = 1920) { SetScreen(width, height); }

  void SetScreen(int width, int height) {
    // A cast to a reference throws std::bad_cast if the device isn't the headless one, so a wrong
    // set-up stops here.
    auto& d = dynamic_cast<eng::HeadlessDevice&>(engine.device());
    d.screenWidth = width;
    d.screenHeight = height;
  }

  eng::Object* ScreenCanvas(eng::Vec2 reference = {1080, 1920}, const std::string& name = "Canvas_MO") {
    eng::Object* o = engine.CreateObject(name);
    auto* c = o->AddComponent<eng::Canvas>();
    c->mode = eng::Canvas::Mode::Screen;
    c->referenceSize = reference;
    return o;
  }

  // A rect anchored at one point of its parent (anchor and pivot the same).
  eng::Object* Rect(eng::Object* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                    eng::Vec2 position = {}) {
    eng::Object* o = engine.CreateObject(name, parent);
    auto& t = o->transform();
    // With both anchors at one point nothing stretches, so sizeDelta is the rect's actual size.
    t.anchorMin = t.anchorMax = t.pivot = anchor;
    t.sizeDelta = size;
    t.anchoredPosition = position;
    return o;
  }

  eng::Object* FullRect(eng::Object* parent, const std::string& name) {
    eng::Object* o = engine.CreateObject(name, parent);
    auto& t = o->transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    // The anchors span the parent, so a zero delta means exactly its size.
    t.sizeDelta = {0, 0};
    return o;
  }

  eng::UiButton* Button(eng::Object* parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size, int* presses) {
    eng::Object* o = Rect(parent, name, anchor, size);
    o->AddComponent<eng::UiImage>();
    auto* b = o->AddComponent<eng::UiButton>();
    // The listener keeps the pointer: the counter must outlive the button's presses. Null adds no
    // listener.
    if (presses) b->onClick.AddListener([presses] { ++*presses; });
    return b;
  }
};

}  // namespace canvas_test
