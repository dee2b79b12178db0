/*
 * Builds a complete menu in phone mode for the page tests and gives them helpers to drive it by
 * object path. SetUp wires the application manager, downloads, viewer control, catalogue, audio
 * and flow manager together, lets the scene code create the pages under an inactive parent, then
 * wakes them and opens the scenario page. Tests tap buttons and run frames, then read labels,
 * icons and visibility from the object tree. Network traffic goes through a scripted client: a
 * request stays open until the test answers it, so each stage of a download can be checked.
 */
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/device_page.h"
#include "app/scenes/popup_scene_parts.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/selection_pages.h"
#include "app/scenes/settings_pages.h"
#include "audio/audio_manager.h"
#include "base/date_text.h"
#include "content/download_manager.h"
#include "device/vr_mode_controller.h"
#include "engine/prefs.h"
#include "flow/component_base.h"
#include "pages/page_dae_selector.h"
#include "pages/page_device.h"
#include "pages/page_scene_selector.h"
#include "scripted_http.h"
#include "support/app_fixture.h"

namespace aed::pagetest {

namespace fs = std::filesystem;

// Each entry is a marker line with key and number, followed by the text. A test that checks a
// caption needs its key here, since a caption whose key is absent shows the key itself.
inline const char* kEnglish =
    "## en ##\n"
    "#!! P_SCENE_TITLE 1\nChoose a scenario\n"
    "#!! P_SCENE_EXTRAOSPEDALIERO 1\nOut of hospital\n"
    "#!! P_SCENE_PEDIATRICO 1\nPaediatric\n"
    "#!! P_AED_TITLE 1\nChoose the AED\n"
    "#!! P_AED_ZOLL 1\nZoll\n"
    "#!! P_AED_PHYSIO 1\nPhysio\n"
    "#!! P_AED_PHILIPS 1\nPhilips\n"
    "#!! P_AED_ABORT_DOWNLOAD 1\nCancel\n"
    "#!! P_S_AED_TXT_DOWNLOAD 1\nDownloading\n"
    "#!! P_S_AED_DOWNLOADZoll 1\nZoll video\n"
    "#!! P_S_AED_DOWNLOADPhysio 1\nPhysio video\n"
    "#!! P_S_AED_DOWNLOADPhilips 1\nPhilips video\n"
    "#!! P_DEVICE_TITLE 1\nHow do you watch?\n"
    "#!! P_DEVICE_SMARTPHONE 1\nOn the phone\n"
    "#!! P_DEVICE_CARDBOARD 1\nWith a viewer\n"
    "#!! P_POPUP_NOGYROSCOPE_TITLE 1\nNo gyroscope\n"
    "#!! P_POPUP_NOGYROSCOPE_DESCRITPION 1\nChoose the phone.\n"
    "#!! P_POPUP_NOCONNECTION_TITLE 1\nNo connection\n"
    "#!! P_POPUP_NOCONNECTION_DESRIPTION 1\nCheck the network.\n"
    "#!! P_SETTINGS_TITLE 1\nSettings\n"
    "#!! P_SETTINGS_LABEL_MUSICVOL 1\nMusic\n"
    "#!! P_SETTINGS_LABEL_SFXVOL 1\nEffects\n"
    "#!! P_SETTINGS_LABEL_LANGUAGE 1\nLanguage\n"
    "#!! P_LANGUAGE_NAME 1\nEnglish\n"
    "#!! P_AED_STORED_HINT 1\nStored: choose it to start\n"
    "#!! P_SETTINGS_LABEL_GYRO 1\nGyroscope\n"
    "#!! P_SETTINGS_DELETE_VIDEOS 1\nDelete videos\n"
    "#!! P_POPUP_DELETEVIDEO_TITLE 1\nDelete?\n"
    "#!! P_POPUP_DELETEVIDEO_DESRIPTION 1\nAll videos go.\n"
    "#!! P_CREDITS_TITLE 1\nCredits\n"
    "#!! P_DISCLAIMER_TITLE 1\nDisclaimer\n";
// Holds fewer keys than the English text. The device page test relies on P_DEVICE_SMARTPHONE being
// absent, so adding it here would break that test.
inline const char* kItalian =
    "## it ##\n"
    "#!! P_AED_TITLE 1\nScegli il DAE\n"
    "#!! P_S_AED_TXT_DOWNLOAD 1\nScaricamento\n"
    "#!! P_S_AED_DOWNLOADPhysio 1\nVideo Physio\n"
    "#!! P_SETTINGS_TITLE 1\nImpostazioni\n"
    "#!! P_SETTINGS_LABEL_MUSICVOL 1\nMusica\n"
    "#!! P_SETTINGS_LABEL_SFXVOL 1\nEffetti\n"
    "#!! P_SETTINGS_LABEL_LANGUAGE 1\nLingua\n"
    "#!! P_LANGUAGE_NAME 1\nItaliano\n"
    "#!! P_SETTINGS_DELETE_VIDEOS 1\nElimina i video\n";

// A bar that shows its root while a page wants it.
class TestBar : public Component, public IComponent {
 public:
  void Init() override {}
  // SwitchRoot picks the side that fits the current device mode, so the bar appears on the phone
  // canvas or on the world canvas.
  void Activate() override { Manager_Flow_Base::SwitchRoot(roots); }
  void Deactivate() override { Component::Deactivate(); }
  void SwitchMode() override {}
  eng::Object* GetObject() override { return &object(); }
  ComponentT ComponentName() override { return componentName; }
  // The element list is ignored: any call shows the whole bar. Whether the list is empty is asked
  // separately through ThereAreValidElements.
  void ActivateWithComponentElement(const std::vector<element>&) override { Activate(); }
  bool ThereAreValidElements(const std::vector<element>& e) override { return !e.empty(); }
};

// The menu's selection pages and pop-ups, built by the scene code, over a flow
// manager, the application manager with its content client on a scripted HTTP
// client, a catalogue and a data folder of their own, in phone mode.
class PagesTest : public testsupport::AppFixture {
 protected:
  // Steps depend on the ones before: the HTTP client is in place before the download manager
  // exists, the managers before the pages that use them, and the pages have woken before the first
  // switch.
  void SetUp() override {
    auto client = std::make_unique<ScriptedHttp>();
    // The raw pointer is taken before the move, after which the engine owns the client. It stays
    // usable as long as the engine keeps that client.
    http = client.get();
    engine.Install(std::move(client));
    // Stored as the present time, so the value is fresh on whatever day the test runs.
    engine.prefs().SetString("LastUpdate", FormatLocalDateTime(std::time(nullptr)));
    engine.prefs().SetInt("language", 1);
    device().freeMegabytes = 100000;

    // Manager, downloads and viewer control sit on one object and are linked by hand through their
    // session fields and the manager's own pointer.
    eng::Object* holder = engine.CreateObject("MainManager");
    AddMainManager(holder);
    downloads = holder->AddComponent<DownloadManager>();
    downloads->session = main;
    main->downloads = downloads;
    viewer = holder->AddComponent<VrModeController>();
    viewer->session = main;
    downloads->serverUrl = "http://content.test/";
    downloads->storagePathFolderName = "videos";
    // Two scenarios, three models and two languages give 12 entries, so a test can pick any of
    // these combinations without adding data.
    for (ScenarioT s : {ScenarioT::ExtraOspedaliero, ScenarioT::Pediatrico})
      for (DaeT d : {DaeT::Zoll, DaeT::Physio, DaeT::Philips})
        for (LanguageT l : {LanguageT::it, LanguageT::en}) downloads->DBvideo.push_back(Entry({s, d, l}));
    AddCatalogue({{"it", kItalian}, {"en", kEnglish}});
    main->audio = Make<AudioManager>("AudioManager", [](AudioManager& audio) { scenes::ConfigureAudio(audio); });

    AddFlow("Manager_Flow");
    // The viewer control gets the flow manager here because it was created earlier, before there
    // was one.
    viewer->sceneFlow = flow;
    const scenes::CanvasPair canvases{mobileRoot, vrRoot};
    // The bar itself is a separate object; its visible roots are two children, one on each canvas.
    // Its name and roots are set inside the callback, as it registers under componentName.
    Make<TestBar>("C_BottomBar", [&](TestBar& bar) {
      bar.componentName = ComponentT::BottomBar;
      bar.roots =
          DoubleObject(engine.CreateObject("C_BottomBar", mobileRoot), engine.CreateObject("C_BottomBar", vrRoot));
    });

    // Pages wake once their fields are set, as in a scene build.
    pages = engine.CreateObject("Pages");
    pages->SetActive(false);
    scenes::MakeSelectionPages(engine, Run(), canvases, pages);
    scenes::MakeDevicePage(engine, Run(), canvases, pages);
    scenes::MakeSettingsPages(engine, Run(), canvases, pages);
    scenes::MakePopups(engine, Run(), canvases, pages);
    pages->SetActive(true);
    // One frame lets the woken pages and the bar register before the first page is opened.
    engine.Tick(1.0 / 60);
    flow->SwitchPage(PageT::SceneSelector);
    scenario = dynamic_cast<Page_SceneSelector*>(Manager_Flow_Base::PageI(PageT::SceneSelector));
    dae = dynamic_cast<Page_DaeSelector*>(Manager_Flow_Base::PageI(PageT::DaeSelector));
    devicePage = dynamic_cast<Page_Device*>(Manager_Flow_Base::PageI(PageT::Device));
    ASSERT_NE(scenario, nullptr);
    ASSERT_NE(dae, nullptr);
    ASSERT_NE(devicePage, nullptr);
    // Messages from the setup are dropped, so a test's log checks see its own actions alone.
    log.Clear();
  }

  // Derives all four file names from one stem, made of scenario, model and language joined by
  // underscores. Store uses the same function, so the files it writes match the names in the
  // download manager's list.
  static VideoDataToSelect Entry(VideoFilter f) {
    const std::string stem = ToString(f.scenario) + "_" + ToString(f.DAE) + "_" + ToString(f.language);
    VideoDataToSelect v;
    v.videoName_url = stem + ".mp4";
    v.bookmarkname_url = stem + "_bookmarks.txt";
    v.bookPOIName_url = stem + "_poi.txt";
    v.bundleName_url = stem + ".zip";
    v.experienceFilter = f;
    return v;
  }
  std::string Stored(const std::string& name) const { return dataDir.At("videos/" + name); }
  // Puts small files where the download manager looks for them. With whole set to false just the
  // video is written, which gives a half-stored model. The bundle is not written in either case.
  void Store(VideoFilter f, bool whole = true) {
    const VideoDataToSelect v = Entry(f);
    fs::create_directories(dataDir.At("videos"));
    for (const std::string* n : {&v.videoName_url, &v.bookmarkname_url, &v.bookPOIName_url})
      if (whole || n == &v.videoName_url) std::ofstream(Stored(*n)) << "stored";
  }

  // A missing object is recorded as a failure but the test goes on, so callers must handle the
  // null result.
  eng::Object* At(const std::string& path) const {
    eng::Object* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // A missing object counts as hidden and is no failure, which suits checks made after a scene
  // change.
  bool Active(const std::string& path) const {
    eng::Object* o = engine.Find(path);
    return o && o->activeInHierarchy();
  }
  // Reads the object's own flag and ignores hidden parents, so icons can be checked while their
  // page or panel is closed. Here a missing object is a failure.
  bool ShownSelf(const std::string& path) const {
    eng::Object* o = At(path);
    return o && o->activeSelf();
  }
  // The fallback text names the path, so a comparison that fails for lack of a label explains
  // itself.
  std::string Text(const std::string& path) const {
    eng::Object* o = At(path);
    auto* label = o ? o->GetComponent<eng::RichTextLabel>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
  // True when the tap reached an active, interactable button.
  bool Tap(const std::string& path) {
    eng::Object* o = At(path);
    auto* button = o ? o->GetComponent<eng::UiButton>() : nullptr;
    return button && button->Press();
  }
  // Which icon of a model button's (or the panel's) icon set is shown.
  std::string IconOf(const std::string& iconsPath) const {
    // Names of shown icons are joined with a plus. A correct set gives one name, none gives an
    // empty string, and two at once give something like "downloading+stored", which fails a
    // comparison with either.
    std::string shown;
    for (const char* icon : {"notStored", "downloading", "stored"})
      if (ShownSelf(iconsPath + "/" + icon)) shown += (shown.empty() ? "" : "+") + std::string(icon);
    return shown;
  }
  std::string ModelIcon(const std::string& button) const {
    return IconOf("Canvas_MO/Page_DaeSelector/" + button + "/icons");
  }
  std::string VrModelIcon(const std::string& button) const {
    return IconOf("Canvas_VR/Page_DaeSelector/" + button + "/icons");
  }
  bool PanelShown() const { return Active("Canvas_MO/Page_DaeSelector/downloadPanel"); }
  std::string ProgressShown() const { return Text("Canvas_MO/Page_DaeSelector/downloadPanel/panel/progress"); }
  bool Downloading() const { return main->IsDownloading; }
  // Lists requests in the order they were sent, as "HEAD " or "GET " plus the address. Any method
  // other than Head is listed as GET.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& r : http->sent)
      out.push_back((r->Method() == eng::HttpMethod::Head ? "HEAD " : "GET ") + r->Url());
    return out;
  }
  // Needs at least one request to have been sent: the expectation records a failure but does not
  // stop the dereference after it.
  ScriptedRequest& LastRequest() {
    EXPECT_NE(http->Last(), nullptr);
    return *http->Last();
  }
  // The assertions return from this helper alone, so a test that must not continue after a failure
  // has to check for it.
  void ChooseScenario(const char* button = "outOspitalScenarioBtn") {
    ASSERT_TRUE(Tap(std::string("Canvas_MO/Page_SceneSelector/") + button));
    ASSERT_EQ(flow->currentPage(), PageT::DaeSelector);
  }
  // A model tap that starts a download, answered up to the running video request.
  void StartVideo(const char* button, long long size = 1000) {
    ASSERT_TRUE(Tap(std::string("Canvas_MO/Page_DaeSelector/") + button));
    Frames();
    ASSERT_EQ(LastRequest().Method(), eng::HttpMethod::Head);
    LastRequest().Succeed("", size);
    Frames(2);
    ASSERT_EQ(LastRequest().Method(), eng::HttpMethod::Get);
  }

  ScriptedHttp* http = nullptr;  // the engine's
  DownloadManager* downloads = nullptr;
  VrModeController* viewer = nullptr;
  eng::Object* pages = nullptr;
  // Filled by registry lookups at the end of SetUp. The pages belong to the engine's objects, so
  // these pointers are not to be used once the menu scene has been replaced.
  Page_SceneSelector* scenario = nullptr;
  Page_DaeSelector* dae = nullptr;
  Page_Device* devicePage = nullptr;
};

}  // namespace aed::pagetest
