#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "flow/basic_page.h"
#include "flow/component_base.h"
#include "flow/manager_flow_base.h"

namespace aed::testing {

// A page that records what the flow manager asks of it.
class RecordingPage : public BasicPage {
 public:
  void Activate() override {
    ++activations;
    BasicPage::Activate();
  }
  void Deactivate() override {
    ++deactivations;
    BasicPage::Deactivate();
  }
  int activations = 0;
  int deactivations = 0;
};

// An engine with a live application manager, a flow manager, both canvas
// roots and a page per id, on the virtual clock.
class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Manager_Flow_Base::_stayHide = false;
    Manager_Flow_Base::areAllRootsDisabled = false;
    eng::Object* mm = engine.CreateObject("MainManager");
    main = mm->AddComponent<MainManager>();
    flow = engine.CreateObject("Flow")->AddComponent<Manager_Flow_Base>();
    camera = engine.CreateObject("VrCamera");
    mobileRoot = engine.CreateObject("Canvas_MO");
    mobileGroup = mobileRoot->AddComponent<eng::UiGroup>();
    vrRoot = engine.CreateObject("Canvas_VR");
    vrGroup = vrRoot->AddComponent<eng::UiGroup>();
    flow->CanvasRoots = DoubleObject(mobileRoot, vrRoot);
    flow->vrCamera = camera;
  }

  RecordingPage* AddPage(PageT id, bool fadeable = false) {
    std::string name = "Page_" + ToString(id);
    eng::Object* m = engine.CreateObject(name, mobileRoot);
    eng::Object* v = engine.CreateObject(name, vrRoot);
    eng::Object* holder = engine.CreateObject(name);
    // Fields are set before the page wakes, as scene data would be.
    holder->SetActive(false);
    auto* page = holder->AddComponent<RecordingPage>();
    page->pageName = id;
    page->isFadedable = fadeable;
    page->roots = DoubleObject(m, v);
    page->activeComponentes = {{ComponentT::BottomBar, {}}, {ComponentT::TopBar, {}}};
    holder->SetActive(true);
    return page;
  }

  void Frames(int n, double dt = 0.1) {
    for (int k = 0; k < n; ++k) engine.Tick(dt);
  }

  eng::Engine engine;
  eng::LogCapture log;
  MainManager* main = nullptr;
  Manager_Flow_Base* flow = nullptr;
  eng::Object* camera = nullptr;
  eng::Object* mobileRoot = nullptr;
  eng::Object* vrRoot = nullptr;
  eng::UiGroup* mobileGroup = nullptr;
  eng::UiGroup* vrGroup = nullptr;
};

}  // namespace aed::testing
