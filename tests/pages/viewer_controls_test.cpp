// Covers src/pages (every menu page on the world canvas), src/flow/page_popup_one_button.cpp,
// src/flow/page_popup_double_button.cpp, src/engine/world_canvas_raycast.cpp.
// Every control of the menu pages and pop-ups works the same whichever canvas
// it is operated on: a tap on the phone, the viewer's trigger on its gaze
// twin, or the gaze resting on the twin until the reticle clicks. Each case
// is run in all three ways from a fresh menu, and what changed must be the
// same.
#include <functional>
#include <sstream>

#include "app/config.h"
#include "app/scenes/scene_parts.h"
#include "engine/gaze_reticle.h"
#include "engine/gaze_target.h"
#include "engine/world_canvas_raycast.h"
#include "pages_fixture.h"

namespace aed::pagetest {
namespace {

// Runs one table of controls through three ways of operating them and compares the effects. For
// each pair of case and way, Show opens the page on the right canvas, State writes what a control
// can affect as one line of fields, Use operates the control, and Changes reduces the two lines to
// the fields that differ, which must equal the text in the table. The expected text is shared by
// the three ways, so a control that behaves differently on one canvas fails there. The reticle
// wait below is both configured in the fixture and waited out by the resting gaze.
constexpr float kReticleWait = 1.5f;

enum class Way { Tap, Trigger, Rest };

struct ControlCase {
  // Also forms part of the test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  PageT page;
  const char* phone;   // under Canvas_MO
  const char* viewer;  // under Canvas_VR
  // The State() fields that must differ afterwards, with their new values, in the order State()
  // writes them and separated by single spaces.
  const char* changed;
  // What the case needs before the control is used (on the page already shown).
  std::function<void(class ViewerControlsTest&)> before = nullptr;
};

class ViewerControlsTest : public PagesTest, public ::testing::WithParamInterface<std::tuple<int, Way>> {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    AppConfig config;
    // Must be set before MakeGaze receives the configuration, so that the reticle and the waiting
    // time in Use agree.
    config.reticleWaitTime = kReticleWait;
    reticle = scenes::MakeGaze(engine, config)->GetComponent<eng::GazeReticle>();
    // Show jumps straight to a page, so the scenario is selected here. With Zoll stored and Physio
    // not, the model page offers one model that leads on and one that downloads.
    MainManager::SelectScenario(ScenarioT::ExtraOspedaliero);
    Store({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en});
    startMusic = main->currentMusicVolume();
    Frames();
  }

  // What a control can change, in one line.
  std::string State() {
    // Fields are split at white space later, so no value written here may contain any.
    std::ostringstream s;
    // A pop-up counts on either canvas, which keeps the line the same for a tap and for the
    // viewer.
    auto popup = [&](const char* name) {
      return Active(std::string("Canvas_MO/") + name) || Active(std::string("Canvas_VR/") + name);
    };
    s << "page:" << ToString(flow->currentPage()) << " scenario:" << ToString(MainManager::currScenario())
      << " downloading:" << main->IsDownloading << " popup:" << popup("Page_PopUpOneButton")
      << " gyro:" << engine.prefs().GetInt("Gyro", -1) << " language:" << engine.prefs().GetInt("language", -1)
      << " music:" << Direction(engine.prefs().GetFloat("AudioSettings_VolumeMusic", startMusic))
      << " stored:" << MainManager::IsVideoLocal({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en})
      << " switched:" << log.Contains(eng::LogLevel::Warn, "Switched! device to>: SmartPhone");
    return s.str();
  }
  std::string Direction(float music) const {
    // Just the direction is reported because the amounts differ: the phone's button takes one
    // step, while the viewer's bar follows the point gazed at.
    return music < startMusic - 1e-4f ? "lower" : music > startMusic + 1e-4f ? "higher" : "same";
  }
  // The fields of `after` that differ from `before`.
  static std::string Changes(const std::string& before, const std::string& after) {
    // Fields are compared by position, which works because State() writes them in a fixed order.
    // "page:Settings gyro:-1" against "page:Settings gyro:0" gives "gyro:0".
    std::istringstream b(before), a(after);
    std::string out, x, y;
    while (b >> x && a >> y)
      if (x != y) out += (out.empty() ? "" : " ") + y;
    return out;
  }

  void Show(PageT page, Way way) {
    if (way != Way::Tap) {
      // The device is set and announced before the page is opened, so the page comes up on the
      // viewer's canvas.
      main->currentDevice = DeviceT::Cardboard;
      Manager_Flow_Base::DeviceHasSwitched();
      Frames(3);
    }
    flow->SwitchPage(page);
    Frames(2);
  }
  void Use(const ControlCase& c, Way way) {
    const std::string page = std::string("/Page_") + PageName(c.page) + "/";
    if (way == Way::Tap) {
      eng::Object* o = At("Canvas_MO" + page + c.phone);
      ASSERT_NE(o, nullptr);
      auto* button = o->GetComponent<eng::UiButton>();
      auto* toggle = o->GetComponent<eng::UiToggle>();
      // The control may be a button or a toggle; with neither, the condition is false and the case
      // fails by name.
      ASSERT_TRUE(button ? button->Press() : toggle && toggle->Press()) << c.phone;
    } else {
      eng::Object* o = At("Canvas_VR" + page + c.viewer);
      ASSERT_NE(o, nullptr);
      eng::GazeTarget* target = o->GetComponent<eng::GazeTarget>();
      ASSERT_NE(target, nullptr) << c.viewer << " has no gaze target";
      ASSERT_TRUE(target->IsGazeable()) << c.viewer;
      // The gaze comes onto it a quarter of the way along (where a bar reads 0.25).
      target->RaiseOver(eng::WorldPointOnRect(*o, {0.25f, 0.5f}).value_or(o->transform().position()));
      if (way == Way::Trigger) {
        // The trigger clicks at once, before the reticle would.
        ASSERT_TRUE(target->RaiseClick());
        target->RaiseOut();
      } else {
        // The tenth of a second is a margin past the reticle's wait, so the click comes from the
        // reticle itself.
        Wait(kReticleWait + 0.1);
      }
      // No countdown may be left running, or the reticle could click a second time.
      EXPECT_FALSE(reticle->IsRadialActive());
    }
    Frames(3);
  }
  // Counts sixty frames to the second, rounded to the nearest: 1.6 seconds become 96 frames.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // The names of the page roots, which can differ from ToString: the double pop-up prints as
  // "Popup_DoubleBUtton" but its root is Page_PopUpDoubleButton.
  static std::string PageName(PageT p) {
    switch (p) {
      case PageT::SceneSelector: return "SceneSelector";
      case PageT::DaeSelector: return "DaeSelector";
      case PageT::Device: return "Device";
      case PageT::Settings: return "Settings";
      case PageT::Popup_OneButton: return "PopUpOneButton";
      case PageT::Popup_DoubleButton: return "PopUpDoubleButton";
      default: return ToString(p);
    }
  }

  eng::GazeReticle* reticle = nullptr;
  float startMusic = 0;
};

void OpenNoGyroscopePopUp(ViewerControlsTest&) {
  Manager_Flow_Base::i->OpenOneButtonPopUp("P_POPUP_NOGYROSCOPE_TITLE", "P_POPUP_NOGYROSCOPE_DESCRITPION", "", nullptr,
                                           PageT::Device, true, ImageName::none);
}

// Passes the deletion for the first button and nothing for the second, so declining can only
// change the page.
void AskDeletion(ViewerControlsTest&) {
  Manager_Flow_Base::i->OpenDoubleButtonPopUp(
      "P_POPUP_DELETEVIDEO_TITLE", "P_POPUP_DELETEVIDEO_DESRIPTION", [] { MainManager::DeleteAllVideoSaved(); },
      nullptr, PageT::Settings, "");
}

// The position in this table is the test parameter. Pop-up cases give their paths from the
// pop-up's own root, which the test body cuts off before use.
const ControlCase kCases[] = {
    {"scenario", PageT::SceneSelector, "pediatricScenarioBtn", "pediatricScenarioBtn",
     "page:DaeSelector scenario:Pediatrico"},
    {"storedModel", PageT::DaeSelector, "daeZollBtn", "daeZollBtn", "page:Device"},
    {"modelToDownload", PageT::DaeSelector, "daePhysioBtn", "daePhysioBtn", "downloading:1"},
    {"phone", PageT::Device, "mobileBtn", "mobileBtn", "switched:1"},
    {"viewerWithoutGyroscope", PageT::Device, "vrBtn", "vrBtn", "popup:1"},
    {"credits", PageT::Settings, "creditsElementBtn", "creditsElementBtn", "page:Credits"},
    {"disclaimer", PageT::Settings, "disclaimerElementBtn", "disclaimerElementBtn", "page:Disclaimer"},
    {"deleteAsks", PageT::Settings, "deleteVideoElementBtn", "deleteVideoElementBtn", "page:Popup_DoubleBUtton"},
    {"gyroscope", PageT::Settings, "gyroElementToggle", "gyroElementToggle", "gyro:0"},
    {"language", PageT::Settings, "languagesElemntBtn/rightButton", "languagesElemntBtn/rightButton", "language:0"},
    {"musicVolume", PageT::Settings, "musicVolumeBtn/leftButton", "musicVolumeBtn", "music:lower"},
    {"popupOk", PageT::Device, "Page_PopUpOneButton/okButton", "Page_PopUpOneButton/okButton", "popup:0",
     OpenNoGyroscopePopUp},
    {"deleteConfirmed", PageT::Settings, "Page_PopUpDoubleButton/firstButton", "Page_PopUpDoubleButton/firstButton",
     "page:Settings stored:0", AskDeletion},
    {"deleteDenied", PageT::Settings, "Page_PopUpDoubleButton/secondButton", "Page_PopUpDoubleButton/secondButton",
     "page:Settings", AskDeletion},
};

TEST_P(ViewerControlsTest, EveryWayOfUsingAControlChangesTheSame) {
  const auto [index, way] = GetParam();
  // A copy, because the pop-up cases rewrite its page and paths.
  ControlCase c = kCases[index];
  // Without a gyroscope the viewer button leads to the pop-up that its case expects.
  device().hasGyroscope = false;
  Show(c.page, way);
  if (c.before) {
    c.before(*this);
    Frames(3);
    // A pop-up's parts sit under its own root, not the page's.
    const std::string_view phone(c.phone);
    c.page = phone.starts_with("Page_PopUpOneButton") ? PageT::Popup_OneButton : PageT::Popup_DoubleButton;
    // "Page_PopUpOneButton/okButton" becomes "okButton". Taking data() works because the cut keeps
    // the end of a string literal, so the terminator is still there and the text outlives the
    // view.
    c.phone = phone.substr(phone.find('/') + 1).data();
    c.viewer = std::string_view(c.viewer).substr(std::string_view(c.viewer).find('/') + 1).data();
  }
  // Taken once the pop-up is open, so opening it is not counted as a change.
  const std::string before = State();
  // Cleared so that a device switch found by the second State() can only come from this control.
  log.Clear();
  Use(c, way);
  EXPECT_EQ(Changes(before, State()), c.changed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Controls, ViewerControlsTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kCases))),
                                            ::testing::Values(Way::Tap, Way::Trigger, Way::Rest)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Way>>& info) {
                           // Gives names such as storedModel_Trigger, so a failure tells the
                           // control and the way at once.
                           const Way way = std::get<1>(info.param);
                           return std::string(kCases[std::get<0>(info.param)].name) + (way == Way::Tap ? "_Tap"
                                                                                       : way == Way::Trigger
                                                                                           ? "_Trigger"
                                                                                           : "_Rest");
                         });

}  // namespace
}  // namespace aed::pagetest
