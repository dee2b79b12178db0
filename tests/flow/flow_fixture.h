#pragma once
#include <gtest/gtest.h>

#include <string>

#include "flow/basic_page.h"
#include "flow/component_base.h"
#include "support/app_fixture.h"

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

// The application manager and a flow manager over both canvas roots, with a
// page per id added by the test; frames of 0.1 s.
class FlowFixture : public testsupport::AppFixture {
 protected:
  FlowFixture() { frameSeconds = 0.1; }
  void SetUp() override {
    AddMainManager();
    AddFlow();
  }

  RecordingPage* AddPage(PageT id, bool fadeable = false) {
    std::string name = "Page_" + ToString(id);
    eng::Object* m = engine.CreateObject(name, mobileRoot);
    eng::Object* v = engine.CreateObject(name, vrRoot);
    return Make<RecordingPage>(name, [&](RecordingPage& page) {
      page.pageName = id;
      page.isFadable = fadeable;
      page.roots = DoubleObject(m, v);
      page.activeComponents = {{ComponentT::BottomBar, {}}, {ComponentT::TopBar, {}}};
    });
  }
};

}  // namespace aed::testing
