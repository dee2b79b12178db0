/*
 * Lets a test store a video set, walk from the splash scene into the experience and step it frame
 * by frame. Files go in first through StoreVideo or StoreArchive; then Enter does Launch and Load
 * in one, while a test that must change something between the two calls them itself. Launch fills
 * main and Load fills flow, so whatever reads those pointers needs that order. The helpers that
 * advance time go through Tick, and the state queries read the scene without moving it.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/config.h"
#include "app/scenes/scene_list.h"
#include "audio/audio_manager.h"
#include "base/date_text.h"
#include "core/main_manager.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/prefs.h"
#include "engine/simulated_video_player.h"
#include "engine/ui.h"
#include "experience/experience_flow.h"
#include "experience/page_question.h"
#include "experience/vr_video_ctrl_edit.h"
#include "flow/page_popup_one_button.h"
#include "platform/zip/zip_asset_archive.h"
#include "platform/zip/zip_writer.h"
#include "support/video_test_files.h"

namespace aed::exptest {

namespace fs = std::filesystem;

// The experience scene as the application builds it, on the virtual clock and
// the simulated player, over the application's long-lived managers, the real
// catalogues and a data folder of its own holding the stored video of the
// selection (Zoll, English, out of hospital unless a test picks another).
class ExperienceTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 0.02;

  void SetUp() override {
    engine.persistentDataPath = dir.At("data");
    engine.readOnlyDataPath = AED360_ASSETS_DIR;
    // Stored("") is the videos folder itself. It must exist before a file is stored, because
    // opening an output stream creates no folders.
    fs::create_directories(Stored(""));
    engine.prefs().SetString("LastUpdate", FormatLocalDateTime(std::time(nullptr)));
    engine.prefs().SetInt("language", static_cast<int>(LanguageT::en));
    device().systemLanguage = "en";
    device().hasGyroscope = true;
    engine.Install(std::make_unique<eng::NullAudio>(std::string(AED360_ASSETS_DIR) + "/Sounds"));
    engine.Install(std::make_unique<plat::ZipArchiveOpener>());
    // These flags are static and outlive a test, so they are reset here lest one test inherit the
    // state of another.
    Manager_Flow_Base::_stayHide = false;
    Manager_Flow_Base::areAllRootsDisabled = false;
  }

  // Zoll and en are fixed here, as in "ExtraOspedaliero_Zoll_en". Config builds its entries from
  // the same stem, so a selection of another DaeT matches none of them.
  static std::string Stem(ScenarioT s) { return ToString(s) + "_Zoll_en"; }
  std::string Stored(const std::string& name) const { return dir.At("data") + "/videos/" + name; }

  // The three loose files of a scenario's video.
  void StoreVideo(ScenarioT s, const std::string& bookmarks, const std::string& pois, double seconds) {
    std::ofstream(Stored(Stem(s) + "_bookmarks.txt")) << bookmarks;
    std::ofstream(Stored(Stem(s) + "_poi.txt")) << pois;
    vidtest::WriteBytes(Stored(Stem(s) + ".mp4"), vidtest::ReadBytes(vidtest::WriteMp4(dir, "clip.mp4", seconds)));
  }

  // The scenario's archive; a clip given as 0 seconds is damaged.
  void StoreArchive(ScenarioT s, const std::string& bookmarks, const std::string& pois, double seconds,
                    double lowSeconds) {
    const std::string stem = Stem(s);
    std::ofstream(dir.At("b.txt")) << bookmarks;
    std::ofstream(dir.At("p.txt")) << pois;
    // A length of 0 writes plain text under the clip's name, which the player cannot open as a
    // video.
    auto clip = [&](const std::string& name, double length) {
      if (length > 0) return vidtest::WriteMp4(dir, name, length);
      std::ofstream(dir.At(name)) << "not a video";
      return dir.At(name);
    };
    std::string error;
    ASSERT_TRUE(plat::WriteZipArchive(Stored(stem + ".zip"),
                                      {{stem + ".mp4", clip("high.mp4", seconds)},
                                       {stem + "_low.mp4", clip("low.mp4", lowSeconds)},
                                       {stem + "_bookmarks.txt", dir.At("b.txt")},
                                       {stem + "_poi.txt", dir.At("p.txt")}},
                                      &error))
        << error;
  }

  // `archive` only sets UseBundleSys; each entry names both the loose files and the zip, so the
  // store a test fills must match the flag.
  AppConfig Config(bool archive) const {
    AppConfig c;
    c.UseBundleSys = archive;
    for (ScenarioT s : {ScenarioT::ExtraOspedaliero, ScenarioT::Pediatrico}) {
      const std::string stem = Stem(s);
      c.DBvideo.push_back(
          {stem + ".mp4", stem + "_bookmarks.txt", stem + "_poi.txt", stem + ".zip", ToString(s), "Zoll", "en"});
    }
    return c;
  }

  // The splash builds the long-lived managers and the selection is made.
  void Launch(ScenarioT scenario = ScenarioT::ExtraOspedaliero, bool archive = false, DaeT dae = DaeT::Zoll) {
    RegisterScenes(engine, Config(archive));
    engine.scenes().LoadImmediately(ToString(SceneT::_0_SplashScreen));
    Tick();
    main = MainManager::i.get();
    ASSERT_NE(main, nullptr);
    MainManager::SelectScenario(scenario);
    MainManager::SelectDAE(dae);
  }
  // The experience scene, as the device page loads it.
  void Load(DeviceT device = DeviceT::SmartPhone) {
    main->LoadScene(SceneT::_2_MainScene, device);
    Tick();
    // Fetched at each Load, because a test that loads the scene again must not go on with the flow
    // of the earlier one.
    flow = ExperienceFlow::i.get();
    ASSERT_NE(flow, nullptr);
  }
  void Enter(ScenarioT scenario = ScenarioT::ExtraOspedaliero, DeviceT device = DeviceT::SmartPhone,
             bool archive = false) {
    Launch(scenario, archive);
    Load(device);
  }

  void Tick(int frames = 1) {
    for (int k = 0; k < frames; ++k) engine.Tick(kDt);
  }
  // The added half rounds to the nearest frame: 0.9 s is 45 frames even if the division comes out
  // just below 45.
  void Run(double seconds) { Tick(int(seconds / kDt + 0.5)); }
  // Frame by frame until `done` holds; archive loads complete on their own
  // thread, so real time passes too.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    // Checks before each frame, so a condition that already holds costs no time. The limit is in
    // virtual seconds: the default 10 s is 500 frames, and the 0.2 ms sleeps add at least 0.1 s of
    // real time for the loading thread.
    for (double t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Tick();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  eng::HeadlessDevice& device() { return static_cast<eng::HeadlessDevice&>(engine.device()); }
  eng::SimulatedVideoPlayer* player() const {
    auto* ctrl = VrVideoCtrlEdit::i.get();
    return ctrl ? dynamic_cast<eng::SimulatedVideoPlayer*>(ctrl->Player()) : nullptr;
  }
  bool Playing() const { return player() && player()->isPlaying(); }
  // Returning -1 without a player keeps comparisons such as VideoTime() > 3 false.
  double VideoTime() const { return player() ? player()->time() : -1; }
  Page_Question* Question() const { return dynamic_cast<Page_Question*>(Manager_Flow_Base::PageI(PageT::Question)); }
  // Needs the flow's question and the current page together; during the hold before a question
  // neither is there.
  bool QuestionOpen() const {
    Page_Question* q = flow ? flow->quest.get() : nullptr;
    return q && flow->currentPage() == PageT::Question;
  }
  // 0 is grey and 1 full colour; -1 tells that the material lacks the value.
  float Saturation() const { return flow->renderer->material->GetFloat(ExperienceFlow::kSaturation, -1); }
  bool PauseFrameShown() const { return flow->renderer && flow->renderer->object().activeInHierarchy(); }
  bool SoundPlaying(SoundNameT name) const {
    AudioManager* audio = AudioManager::instance.get();
    if (!audio) return false;
    for (const Sound& s : audio->sounds)
      if (s.name == name) return s.source && s.source->isPlaying();
    return false;
  }
  std::string Label(const std::string& path) const {
    eng::Object* o = engine.Find(path);
    auto* label = o ? o->GetComponent<eng::RichTextLabel>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
  // An object marked for destruction may still be found by its path, so it is ruled out here.
  bool Active(const std::string& path) const {
    eng::Object* o = engine.Find(path);
    return o && o->activeInHierarchy() && !o->IsPendingDestroy();
  }
  std::string PopUpTitle(const char* canvas = "Canvas_MO") const {
    return Label(std::string(canvas) + "/Page_PopUpOneButton/panel/titleNormalBox/text");
  }
  bool PopUpShown(const char* canvas = "Canvas_MO") const {
    return Active(std::string(canvas) + "/Page_PopUpOneButton/panel");
  }
  // The OK of the one-button pop-up, on whichever canvas shows it.
  void PressOk() {
    auto* popup = dynamic_cast<Page_PopUpOneButton*>(Manager_Flow_Base::PageI(PageT::Popup_OneButton));
    ASSERT_NE(popup, nullptr);
    popup->OnClickOk();
  }
  std::string SceneName() { return engine.scenes().CurrentName(); }

  // Members are destroyed from the last to the first, so the engine goes while the log capture and
  // the data folder still exist.
  vidtest::TempDir dir;
  eng::LogCapture log;
  eng::Engine engine;
  MainManager* main = nullptr;
  ExperienceFlow* flow = nullptr;
};

}  // namespace aed::exptest
