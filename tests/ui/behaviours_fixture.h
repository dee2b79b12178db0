#pragma once
#include <gtest/gtest.h>

#include "core/main_manager.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace aed::behaviours {

// An engine on the virtual clock with a live application manager (phone mode).
class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device().systemLanguage = "en";
    main = engine.CreateObject("MainManager")->AddComponent<MainManager>();
    log.Clear();
  }

  eng::HeadlessDevice& device() { return dynamic_cast<eng::HeadlessDevice&>(engine.device()); }
  void Frames(int n, double dt = 0.02) {
    for (int k = 0; k < n; ++k) engine.Tick(dt);
  }
  // A behaviour whose fields are set before it wakes, as scene data does.
  template <class T, class Setup>
  T* Make(const std::string& name, Setup setup, eng::Object* parent = nullptr) {
    eng::Object* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    T* t = o->AddComponent<T>();
    setup(*t);
    o->SetActive(true);
    return t;
  }

  eng::Engine engine;
  eng::LogCapture log;
  MainManager* main = nullptr;
};

}  // namespace aed::behaviours
