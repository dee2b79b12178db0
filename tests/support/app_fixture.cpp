/*
 * Sets up an engine with its own data folder and adds managers to it on request. The Add calls
 * keep what they make in the fixture's fields, from which Run() later fills the wiring, so it
 * reflects the calls made before it. Class-wide state outlives a fixture and is therefore reset at
 * both ends.
 */
#include "support/app_fixture.h"

#include <algorithm>

#include "catalog/simple_kvp_file_backend.h"
#include "content/download_manager.h"

namespace testsupport {

namespace {

void ResetClassState() {
  aed::CatalogManager::ResetClassState();
  aed::Manager_Flow_Base::_stayHide = false;
  aed::Manager_Flow_Base::areAllRootsDisabled = false;
}

}  // namespace

AppFixture::AppFixture() {
  ResetClassState();
  engine.persistentDataPath = dataDir.str();
  device().systemLanguage = "en";
}

AppFixture::~AppFixture() { ResetClassState(); }

aed::MainManager* AppFixture::AddMainManager(eng::Object* holder) {
  main = (holder ? holder : engine.CreateObject("MainManager"))->AddComponent<aed::MainManager>();
  return main;
}

aed::CatalogManager* AppFixture::AddCatalogue(std::vector<aed::TextResource> files) {
  eng::Object* holder = engine.CreateObject("CatalogManager");
  auto* backend = holder->AddComponent<aed::SimpleKVPFileBackend>();
  // The files must be in place before the manager is added below, because it loads them as it
  // wakes.
  backend->catalogFiles = std::move(files);
  return holder->AddComponent<aed::CatalogManager>(backend);
}

aed::Manager_Flow_Base* AppFixture::AddFlow(const std::string& name) {
  flow = engine.CreateObject(name)->AddComponent<aed::Manager_Flow_Base>();
  vrCamera = engine.CreateObject("VrCamera");
  mobileRoot = engine.CreateObject("Canvas_MO");
  mobileGroup = mobileRoot->AddComponent<eng::UiGroup>();
  vrRoot = engine.CreateObject("Canvas_VR");
  vrGroup = vrRoot->AddComponent<eng::UiGroup>();
  flow->CanvasRoots = aed::DoubleObject(mobileRoot, vrRoot);
  flow->vrCamera = vrCamera;
  return flow;
}

aed::Wiring AppFixture::Run() const {
  aed::Wiring run;
  run.session = main;
  run.navigation = flow;
  // Without AddMainManager there is no object to search, so content keeps its default.
  if (main) run.content = main->object().GetComponent<aed::DownloadManager>();
  run.debug = aed::DebugManager::i;
  return run;
}

void AppFixture::Frames(int n) {
  // At the default of 1/60 second, 60 frames advance the engine by one second.
  for (int k = 0; k < n; ++k) engine.Tick(frameSeconds);
}

bool AppFixture::LoggedError() const {
  const auto& e = log.Entries();
  return std::any_of(e.begin(), e.end(), [](const eng::LogEntry& x) { return x.level == eng::LogLevel::Error; });
}

}  // namespace testsupport
