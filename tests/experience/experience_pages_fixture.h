/*
 * Builds the phone-mode scene that the page tests share, and gives them short ways to read it,
 * press it and move its clock. SetUp adds the managers and canvases before the pages, activates
 * the pages together, and leaves the flow on the empty page, so that a test opens the page it
 * needs. Tests then find objects by canvas path, and read sounds from audioOut and scene loads
 * from loaded.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/experience_pages.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "audio/audio_manager.h"
#include "catalog/catalog_manager.h"
#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "experience/page_end_game.h"
#include "experience/page_question.h"
#include "flow/basic_page.h"
#include "flow/manager_flow_base.h"
#include "support/app_fixture.h"

namespace aed::exptest {

inline const char* kEnglish =
    "## en ##\n"
    "#!! Q_ONE 1\nWhat comes first?\n"
    "#!! A_ONE_1 1\nSafety\n"
    "#!! A_ONE_2 1\nShock\n"
    "#!! P_END_RESTART 1\nRestart\n"
    "#!! P_END_MENU 1\nBack to menu\n"
    "#!! P_END_PREVIOUS_BEST 1\nPrevious best:\n"
    "#!! PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE 1\nExcellent work!\n"
    "#!! PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT 1\nYou followed the whole sequence.\n";
// Carries fewer keys than the English text: the tests that switch language read the end page's
// title and its previous-best line.
inline const char* kItalian =
    "## it ##\n"
    "#!! Q_ONE 1\nCosa viene prima?\n"
    "#!! P_END_PREVIOUS_BEST 1\nMiglior risultato precedente:\n"
    "#!! PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE 1\nOttimo lavoro!\n";

// The experience scene's question and end pages as its builder makes them,
// over a flow manager, the application manager, the audio manager on a
// recording output and a small catalogue, in phone mode, on the virtual clock.
class ExperiencePagesTest : public testsupport::AppFixture {
 protected:
  // Whole frames add up without rounding, e.g. 7.5 s is exactly 60 frames, so a test can stop
  // right on a time limit.
  static constexpr double kDt = 0.125;  // exact in binary: 8 frames a second

  ExperiencePagesTest() { frameSeconds = kDt; }
  void SetUp() override {
    auto out = std::make_unique<eng::NullAudio>();
    // Taken before the move, after which out no longer owns the object; the engine does.
    audioOut = out.get();
    engine.Install(std::move(out));
    engine.prefs().SetInt("language", 1);
    // These builders only note the scene's name, so a test can check which scene was loaded
    // without building it.
    for (const char* scene : {"_1_Menu", "_2_MainScene"})
      engine.scenes().Register(scene, [this, scene](eng::Engine&) { loaded.push_back(scene); });

    AddMainManager();
    eng::Object* audioHolder = engine.CreateObject("AudioManager");
    // Inactive until ConfigureAudio has run, so the manager is never active without its
    // configuration.
    audioHolder->SetActive(false);
    main->audio = audioHolder->AddComponent<AudioManager>();
    scenes::ConfigureAudio(*main->audio);
    audioHolder->SetActive(true);
    AddCatalogue({{"it", kItalian}, {"en", kEnglish}});

    flow = engine.CreateObject("Manager_Flow_2")->AddComponent<Manager_Flow_Base>();
    scenes::CanvasPair canvases = scenes::MakeCanvases(engine);
    flow->CanvasRoots = canvases.Roots();
    flow->vrCamera = engine.CreateObject("VrCamera");
    eng::Object* pages = engine.CreateObject("ExperiencePages");
    // Kept inactive until the empty page is complete too, so that all the pages become active
    // together.
    pages->SetActive(false);
    scenes::MakeExperiencePages(engine, Run(), canvases, pages);
    // A page to go to between visits, as the experience's empty page.
    eng::Object* empty = engine.CreateObject("Page_Empty", pages);
    auto* emptyPage = empty->AddComponent<BasicPage>();
    emptyPage->pageName = PageT::Empty;
    emptyPage->roots = DoubleObject(engine.CreateObject("Page_Empty", canvases.mobile),
                                    engine.CreateObject("Page_Empty", canvases.vr));
    pages->SetActive(true);
    engine.Tick(kDt);
    // The cast gives null both for a null page and for one of another type, so the asserts below
    // catch either case and the test body does not run.
    question = dynamic_cast<Page_Question*>(Manager_Flow_Base::InteractiveI(PageT::Question));
    end = dynamic_cast<Page_EndGame*>(Manager_Flow_Base::InteractiveI(PageT::EndGame));
    ASSERT_NE(question, nullptr);
    ASSERT_NE(end, nullptr);
    flow->SwitchPage(PageT::Empty);
  }
  // Rounds to the nearest whole frame: 1.25 s runs 10 frames, while 0.3 s would run 2, that is
  // 0.25 s.
  void Seconds(double s) { Frames(int(s / kDt + 0.5)); }
  // Reports a missing object as a failure but still returns null, so callers must be ready for it.
  eng::Object* At(const std::string& path) const {
    eng::Object* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Without a label the result names the path, so a failed comparison shows where the text was
  // expected.
  std::string Text(const std::string& path) const {
    eng::Object* o = At(path);
    auto* label = o ? o->GetComponent<eng::RichTextLabel>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
  }
  eng::UiImage* Image(const std::string& path) const {
    eng::Object* o = At(path);
    return o ? o->GetComponent<eng::UiImage>() : nullptr;
  }
  // True when the tap reached an active, interactable button.
  bool Tap(const std::string& path) {
    eng::Object* o = At(path);
    auto* button = o ? o->GetComponent<eng::UiButton>() : nullptr;
    return button && button->Press();
  }
  // Counts from the start of the test, so a second playing of the same clip gives 2.
  int TimesPlayed(const char* clip) const {
    int n = 0;
    for (const auto& p : audioOut->played()) n += p.clip == clip;
    return n;
  }

  eng::NullAudio* audioOut = nullptr;
  Page_Question* question = nullptr;
  Page_EndGame* end = nullptr;
  std::vector<std::string> loaded;
};

}  // namespace aed::exptest
