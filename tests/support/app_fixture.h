#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_manager.h"
#include "catalog/text_resource.h"
#include "core/main_manager.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "flow/manager_flow_base.h"
#include "flow/wiring.h"
#include "support/temp_dir.h"

namespace testsupport {

// What the tests of the system folders stand on: an engine on the virtual
// clock with a data folder of its own and the log captured, the managers'
// class-wide state reset before and after, and one call each for the
// application manager, an in-memory catalogue and a flow manager.
class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;

  // The application manager (phone mode), on `holder` or an object of its own.
  aed::MainManager* AddMainManager(eng::Object* holder = nullptr);
  // A catalogue over language files held in memory ({"en", text}, ...),
  // loaded as it wakes; back end and manager on one object.
  aed::CatalogManager* AddCatalogue(std::vector<aed::TextResource> files);
  // A flow manager over the canvas roots "Canvas_MO" and "Canvas_VR" (each a
  // UI group) and a VR camera.
  aed::Manager_Flow_Base* AddFlow(const std::string& name = "Flow");
  // What a scene builder hands its parts here: the application manager as the
  // session with the content client on its object, the flow manager as the
  // navigation, and the debug manager when a test made one.
  aed::Wiring Run() const;

  // A component whose fields `setup` sets before it wakes, as scene data does.
  template <class T, class Setup>
  T* Make(const std::string& name, Setup setup, eng::Object* parent = nullptr) {
    eng::Object* o = engine.CreateObject(name, parent);
    o->SetActive(false);
    T* t = o->AddComponent<T>();
    setup(*t);
    o->SetActive(true);
    return t;
  }

  eng::HeadlessDevice& device() { return dynamic_cast<eng::HeadlessDevice&>(engine.device()); }
  // `n` frames of `frameSeconds`.
  void Frames(int n = 1);
  bool LoggedError() const;

  double frameSeconds = 1.0 / 60;
  TempDir dataDir{"app"};
  eng::LogCapture log;
  eng::Engine engine;
  aed::MainManager* main = nullptr;
  aed::Manager_Flow_Base* flow = nullptr;
  eng::Object* mobileRoot = nullptr;
  eng::Object* vrRoot = nullptr;
  eng::UiGroup* mobileGroup = nullptr;
  eng::UiGroup* vrGroup = nullptr;
  eng::Object* vrCamera = nullptr;
};

}  // namespace testsupport
