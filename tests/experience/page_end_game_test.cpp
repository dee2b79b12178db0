// Covers src/experience/page_end_game.cpp.
#include "experience/page_end_game.h"

#include <string>

#include "base/not_implemented.h"
#include "experience_pages_fixture.h"

namespace aed::exptest {
namespace {

// These paths are joined to a canvas name, so one constant serves both canvases. Objects are found
// by name, so "Page_Endagame" must be spelled as the scene spells it.
constexpr const char* kResult = "/Page_Endagame/resultText";
constexpr const char* kDescription = "/Page_Endagame/descriptionText";

class EndPage : public ExperiencePagesTest {
 protected:
  // Shows the page first and fills it afterwards. The first two strings are catalogue keys, looked
  // up in the current language; the third is shown as it stands.
  void Open() {
    flow->SwitchPage(PageT::EndGame);
    end->Populate({"PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE", "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT", "88%"});
  }
};

TEST_F(EndPage, ShowsTheTitleWithThePercentageUnderItAndTheDescriptionOnBothCanvases) {
  Open();
  for (const std::string canvas : {"Canvas_MO", "Canvas_VR"}) {
    // Title and percentage share one label, parted by a line break.
    EXPECT_EQ(Text(canvas + kResult), "Excellent work!\n88%");
    EXPECT_EQ(Text(canvas + kDescription), "You followed the whole sequence.");
    EXPECT_EQ(Text(canvas + "/Page_Endagame/restartButton/restartBtnText"), "Restart");
    EXPECT_EQ(Text(canvas + "/Page_Endagame/goHomeBtn/goMenuBtnText"), "Back to menu");
  }
  EXPECT_TRUE(At("Canvas_MO/Page_Endagame")->activeInHierarchy());
}

// The percentage is added to the label's text when the page is filled and is not part of the
// catalogue entry. A refresh rebuilds the text from the key alone, so the figure goes.
TEST_F(EndPage, ALaterRefreshShowsTheTitleWithoutThePercentage) {
  Open();
  main->SetCurrentLanguages(LanguageT::it);
  end->resultText.RefreshText();
  EXPECT_EQ(Text(std::string("Canvas_MO") + kResult), "Ottimo lavoro!");
}

// The previous best keeps its figure through a language change; without one
// there is no line, on either canvas.
TEST_F(EndPage, ShowsThePreviousBestInTheLanguageOfTheMoment) {
  constexpr const char* kBest = "/Page_Endagame/previousBestText";
  // The page asks for the figure through a callback and gets it through another, here at once. It
  // has to be set before Open, since filling the page is what asks.
  end->previousBest = [](auto answer) { answer(80); };
  Open();
  for (const std::string canvas : {"Canvas_MO", "Canvas_VR"}) EXPECT_EQ(Text(canvas + kBest), "Previous best: 80%");
  // No refresh is called here: the change of language alone must rewrite the line, with the 80
  // kept from the earlier answer.
  main->SetCurrentLanguages(LanguageT::it);
  for (const std::string canvas : {"Canvas_MO", "Canvas_VR"})
    EXPECT_EQ(Text(canvas + kBest), "Miglior risultato precedente: 80%");
  // An empty answer means that there is no earlier result. Opening again must replace the 80 that
  // the page still holds.
  end->previousBest = [](auto answer) { answer(std::nullopt); };
  Open();
  for (const std::string canvas : {"Canvas_MO", "Canvas_VR"}) EXPECT_EQ(Text(canvas + kBest), "");
  // A language change rewrites the line, so this checks that it does not bring back a heading
  // without a figure.
  main->SetCurrentLanguages(LanguageT::en);
  EXPECT_EQ(Text(std::string("Canvas_MO") + kBest), "");
}

TEST_F(EndPage, PlaysTheFinalFeedbackEveryTimeItIsShown) {
  Open();
  EXPECT_EQ(TimesPlayed("final_feedback"), 1);
  // Leaving the page in between makes the second Open a new showing, so the clip count must rise
  // from 1 to 2.
  flow->SwitchPage(PageT::Empty);
  Open();
  EXPECT_EQ(TimesPlayed("final_feedback"), 2);
}

struct ChoiceCase {
  const char* name;
  DeviceT device;
  // The flag's value before the choice. Restarting on the phone is tried with both values, since a
  // single run could not tell a flag left alone from one that was set or cleared.
  bool restartBefore;
  bool restart;  // otherwise home
  bool restartAfter;
  const char* scene;
  DeviceT deviceAfter;
};

class EndChoice : public EndPage, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(EndChoice, LoadsItsSceneAndSetsTheViewerRestartFlag) {
  const ChoiceCase& c = GetParam();
  // Device and flag are put in place before the page opens, so that the page meets them as it
  // would in a real run.
  main->currentDevice = c.device;
  main->isVRExperienceRestart = c.restartBefore;
  Open();
  // The phone buttons by touch; the viewer's are pressed by gaze.
  if (c.device == DeviceT::SmartPhone)
    ASSERT_TRUE(Tap(std::string("Canvas_MO/Page_Endagame/") + (c.restart ? "restartButton" : "goHomeBtn")));
  else if (c.restart)
    end->ChooseRestartButton();
  else
    end->ChoseGoHome();
  // Checked before any frame passes: the choice itself must settle the flag, ahead of the scene
  // load.
  EXPECT_EQ(main->isVRExperienceRestart, c.restartAfter);
  Frames(1);
  // Comparing the whole list also proves that exactly one scene was loaded.
  EXPECT_EQ(loaded, std::vector<std::string>{c.scene});
  EXPECT_EQ(main->currentDevice, c.deviceAfter);
}

// The flag goes up only for a restart in the viewer and is cleared by going home from either
// device. Going home from the viewer also switches the device back to the phone, while a restart
// keeps the device it was chosen on.
INSTANTIATE_TEST_SUITE_P(Choices, EndChoice,
                         ::testing::Values(ChoiceCase{"RestartOnThePhoneLeavesTheFlag", DeviceT::SmartPhone, false,
                                                      true, false, "_2_MainScene", DeviceT::SmartPhone},
                                           ChoiceCase{"RestartOnThePhoneKeepsASetFlag", DeviceT::SmartPhone, true, true,
                                                      true, "_2_MainScene", DeviceT::SmartPhone},
                                           ChoiceCase{"RestartInTheViewerSetsIt", DeviceT::Cardboard, false, true, true,
                                                      "_2_MainScene", DeviceT::Cardboard},
                                           ChoiceCase{"HomeOnThePhoneClearsIt", DeviceT::SmartPhone, true, false, false,
                                                      "_1_Menu", DeviceT::SmartPhone},
                                           ChoiceCase{"HomeFromTheViewerClearsItAndGoesToThePhone", DeviceT::Cardboard,
                                                      true, false, false, "_1_Menu", DeviceT::SmartPhone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndPage, SwitchModeIsNotSupported) { EXPECT_THROW(end->SwitchMode(), NotImplementedError); }

}  // namespace
}  // namespace aed::exptest
