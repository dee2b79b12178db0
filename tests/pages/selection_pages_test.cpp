// Covers src/pages/page_scene_selector.cpp, src/pages/page_dae_selector.cpp, src/app/scenes/selection_pages.cpp.
#include <cmath>
#include <limits>

#include "base/not_implemented.h"
#include "pages_fixture.h"

namespace aed::pagetest {
namespace {

// Plays a user on the two selection pages: choosing a scenario opens the model page, and a model
// tap then either leads on to the device page or starts a download. The HTTP side is scripted, so
// the tests also play the server: they answer the newest request, run a few frames so the pages
// can react, and read back texts, icons, panels and the requests sent. A full download sends a
// HEAD for the size, then asks for the video, the bookmarks and the pois, so an answer given too
// early would go to the wrong request.
const std::string kDae = "Canvas_MO/Page_DaeSelector/";

struct ScenarioCase {
  const char* button;
  ScenarioT scenario;
};

class ScenarioChoice : public PagesTest, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(ScenarioChoice, SetsTheSelectionAndOpensTheAedPage) {
  EXPECT_EQ(Text("Canvas_MO/Page_SceneSelector/title"), "Choose a scenario");
  EXPECT_EQ(Text("Canvas_VR/Page_SceneSelector/outOspitalScenarioBtn/btnHospital"), "Out of hospital");
  EXPECT_EQ(Text("Canvas_MO/Page_SceneSelector/pediatricScenarioBtn/btnPediatric"), "Paediatric");
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));

  ChooseScenario(GetParam().button);
  EXPECT_EQ(MainManager::currScenario(), GetParam().scenario);
  EXPECT_FALSE(Active("Canvas_MO/Page_SceneSelector"));
  EXPECT_TRUE(Active("Canvas_MO/Page_DaeSelector"));
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(Text(kDae + "daeZollBtn/btnZoll"), "Zoll");
  EXPECT_EQ(dae->BackPage(), PageT::SceneSelector);
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
  // Choosing a scenario stays off the network; the first request waits for a model tap.
  EXPECT_TRUE(http->sent.empty());
  // Both pages must refuse a mode switch loudly. An override that silently did nothing would fail
  // here.
  EXPECT_THROW(scenario->SwitchMode(), NotImplementedError);
  EXPECT_THROW(dae->SwitchMode(), NotImplementedError);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioChoice,
                         ::testing::Values(ScenarioCase{"outOspitalScenarioBtn", ScenarioT::ExtraOspedaliero},
                                           ScenarioCase{"pediatricScenarioBtn", ScenarioT::Pediatrico}));

constexpr const char* kModels[] = {"daeZollBtn", "daePhysioBtn", "daePhilipsBtn"};

// Each stored set after the first differs from the wanted one in a single respect: the language,
// the scenario or the missing side files. Zoll alone matches on every count, so an icon that
// ignored one of these would show up as a wrong "stored".
TEST_F(PagesTest, IconsShowWhatIsStoredForTheScenarioModelAndLanguage) {
  Store({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en});
  Store({ScenarioT::ExtraOspedaliero, DaeT::Physio, LanguageT::it});          // other language
  Store({ScenarioT::Pediatrico, DaeT::Philips, LanguageT::en});               // other scenario
  Store({ScenarioT::ExtraOspedaliero, DaeT::Philips, LanguageT::en}, false);  // video only
  ChooseScenario();
  EXPECT_EQ(ModelIcon("daeZollBtn"), "stored");
  EXPECT_EQ(ModelIcon("daePhysioBtn"), "notStored");
  EXPECT_EQ(ModelIcon("daePhilipsBtn"), "notStored");
  EXPECT_FALSE(fs::exists(Stored("ExtraOspedaliero_Philips_en.mp4")));  // a partial set is cleaned up
  // The viewer's copies show the same.
  for (const char* model : kModels) EXPECT_EQ(VrModelIcon(model), ModelIcon(model)) << model;
  // A stored model comes with the word that choosing it starts the training.
  EXPECT_TRUE(Active(kDae + "storedHint"));
  EXPECT_EQ(Text(kDae + "storedHint"), "Stored: choose it to start");
  EXPECT_TRUE(ShownSelf("Canvas_VR/Page_DaeSelector/storedHint"));

  // Recomputed each time the page opens: a language switch shows the other set.
  main->SetCurrentLanguages(LanguageT::it);
  // The way back to the scenario page is needed because the icons are worked out when the model
  // page opens, not when the language changes.
  flow->SwitchPage(PageT::SceneSelector);
  ChooseScenario();
  EXPECT_EQ(ModelIcon("daeZollBtn"), "notStored");
  EXPECT_EQ(ModelIcon("daePhysioBtn"), "stored");
  for (const char* model : kModels) EXPECT_EQ(VrModelIcon(model), ModelIcon(model)) << model;
  EXPECT_EQ(Text(kDae + "title"), "Scegli il DAE");

  // Nothing stored for the other scenario: no word about it either.
  flow->SwitchPage(PageT::SceneSelector);
  // Philips is stored for this scenario, but in English, and the language is Italian by now, so it
  // does not count either.
  ChooseScenario("pediatricScenarioBtn");
  for (const char* model : kModels) EXPECT_EQ(ModelIcon(model), "notStored") << model;
  EXPECT_FALSE(Active(kDae + "storedHint"));
}

TEST_F(PagesTest, AStoredModelLeadsToTheDevicePageWithoutADownload) {
  Store({ScenarioT::Pediatrico, DaeT::Physio, LanguageT::en});
  ChooseScenario("pediatricScenarioBtn");
  ASSERT_TRUE(Tap(kDae + "daePhysioBtn"));
  EXPECT_EQ(MainManager::currDAE(), DaeT::Physio);
  EXPECT_EQ(flow->currentPage(), PageT::Device);
  EXPECT_TRUE(Active("Canvas_MO/Page_Device/mobileBtn"));
  EXPECT_FALSE(Active("Canvas_MO/Page_DaeSelector"));
  // As a negative check this means something only while the string matches the flow's message
  // letter for letter, spelling included.
  EXPECT_FALSE(log.Contains("Page not fount"));
  EXPECT_TRUE(http->sent.empty());
  EXPECT_FALSE(Downloading());
}

// The busy ring's turn about the canvas normal, in degrees.
float RingTurn(eng::Object* ring) {
  // A turn by angle a about z is the quaternion z = sin(a/2), w = cos(a/2), so atan2 gives half
  // the angle and the result is doubled. With z = w = 0.7071 the half angle is 45 and the turn 90
  // degrees. The result can lie anywhere from -360 to 360, so two readings must be compared modulo
  // a full turn.
  const eng::Quat q = ring->transform().localRotation;
  return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}

TEST_F(PagesTest, AModelNotStoredDownloadsBehindTheProgressPanel) {
  ChooseScenario();
  EXPECT_FALSE(Active(kDae + "storedHint"));
  // By the time this returns the size query has been answered and the video GET is the newest
  // request, as the list below confirms.
  StartVideo("daePhysioBtn");
  EXPECT_TRUE(Downloading());
  EXPECT_EQ(MainManager::currDAE(), DaeT::Physio);
  const std::string video = "http://content.test/ExtraOspedaliero_Physio_en.mp4";
  EXPECT_EQ(Requests(), (std::vector<std::string>{"HEAD " + video, "GET " + video}));

  // Held by reference because this same GET is fed in stages: part of the body, all of it, then
  // completion.
  ScriptedRequest& get = LastRequest();
  // 375 of 1000 bytes is 37.5 percent; the label drops the fraction and reads 37%.
  get.Arrived(375, 1000);
  Frames();
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ProgressShown(), "37%");
  EXPECT_EQ(IconOf(kDae + "downloadPanel/panel/icons"), "downloading");
  // The ring turns, clockwise, frame after frame, whatever the percentage does.
  eng::Object* ring = At(kDae + "downloadPanel/panel/icons/downloading");
  const float before = RingTurn(ring);
  Frames();
  const float after = RingTurn(ring);
  // The remainder folds the difference into -180 to 180, so a step across the wrap still reads as
  // a small one. Going from -179 to 179 gives 358, which folds to -2, a clockwise turn. The limit
  // of -1 keeps rounding noise from passing as movement.
  EXPECT_LT(std::remainder(after - before, 360.0f), -1.0f) << before << " then " << after;
  EXPECT_EQ(Text(kDae + "downloadPanel/panel/downloadText"), "Downloading\n Physio video");
  EXPECT_FALSE(Active("Canvas_MO/C_BottomBar"));
  EXPECT_EQ(ModelIcon("daePhysioBtn"), "notStored");

  // Every model tap is dropped while the download runs; the abort button is there.
  for (const char* other : {"daeZollBtn", "daePhilipsBtn", "daePhysioBtn"}) EXPECT_TRUE(Tap(kDae + other));
  EXPECT_EQ(MainManager::currDAE(), DaeT::Physio);
  EXPECT_EQ(http->sent.size(), 2u);
  EXPECT_TRUE(Active(kDae + "downloadPanel/AbortDownloadBtn"));

  get.Arrived(1000, 1000);
  Frames();
  EXPECT_EQ(ProgressShown(), "100%");
  // The follow-up request is sent during the frames after a success, so LastRequest() may be asked
  // for it only once those have run.
  get.Succeed(std::string(1000, 'v'));
  Frames(2);
  LastRequest().Succeed("bookmarks");
  Frames(2);
  LastRequest().Succeed("pois");
  Frames(2);
  // The HEAD, the video, the bookmarks and the pois make four.
  EXPECT_EQ(http->sent.size(), 4u);

  // Done: the model shows as stored, the bars are back, the page stays.
  EXPECT_FALSE(Downloading());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(ModelIcon("daePhysioBtn"), "stored");
  EXPECT_EQ(VrModelIcon("daePhysioBtn"), "stored");
  EXPECT_EQ(ModelIcon("daeZollBtn"), "notStored");
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  EXPECT_TRUE(Active(kDae + "storedHint"));

  // The next tap finds it stored and leads on.
  ASSERT_TRUE(Tap(kDae + "daePhysioBtn"));
  EXPECT_EQ(flow->currentPage(), PageT::Device);
  // The count has not moved, so the second tap went by the stored files and asked the server
  // nothing.
  EXPECT_EQ(http->sent.size(), 4u);
}

TEST_F(PagesTest, AbortEndsTheDownloadAndAllowsANewChoiceAtOnce) {
  // One stored model beside the aborted one shows that the icons are still told apart after the
  // abort, not all reset.
  Store({ScenarioT::ExtraOspedaliero, DaeT::Philips, LanguageT::en});
  ChooseScenario();
  StartVideo("daeZollBtn");
  LastRequest().Arrived(500, 1000);
  Frames();
  ASSERT_TRUE(PanelShown());

  ASSERT_TRUE(Tap(kDae + "downloadPanel/AbortDownloadBtn"));
  EXPECT_FALSE(Downloading());
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(LastRequest().State(), eng::HttpState::Aborted);
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
  EXPECT_EQ(ModelIcon("daeZollBtn"), "notStored");
  EXPECT_EQ(ModelIcon("daePhilipsBtn"), "stored");
  Frames(5);
  EXPECT_FALSE(PanelShown());  // the stopped download reports nothing more

  ASSERT_TRUE(Tap(kDae + "daePhysioBtn"));
  Frames();
  // A new HEAD right after the abort proves that no leftover running state blocks the next choice.
  EXPECT_EQ(Requests().back(), "HEAD http://content.test/ExtraOspedaliero_Physio_en.mp4");
  EXPECT_TRUE(Downloading());
}

TEST_F(PagesTest, AFailedVideoEndsInThePopUpAndItsConfirmationHidesThePanel) {
  ChooseScenario();
  StartVideo("daeZollBtn");
  LastRequest().Arrived(200, 1000);
  Frames();
  ASSERT_TRUE(PanelShown());
  LastRequest().Fail(404);
  Frames(2);
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_NE(Text("Canvas_MO/Page_PopUpOneButton/panel/description").find("Err:A1: 404"), std::string::npos);
  // The panel has already given way to the pop-up here, before the user confirms anything.
  EXPECT_FALSE(PanelShown());

  ASSERT_EQ(http->ActiveCount(), 1u);  // the bookmark file is still asked for
  // ... so the download still counts as running: no second one beside it.
  EXPECT_TRUE(Downloading());

  // Confirming runs the page's failure handling, which ends the whole download.
  ASSERT_TRUE(Tap("Canvas_MO/Page_PopUpOneButton/okButton"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_EQ(http->ActiveCount(), 0u);
  // The newest request is the bookmark file, still open when the button was pressed; the
  // confirmation aborts it, so it cannot finish a set that has no video.
  EXPECT_EQ(LastRequest().State(), eng::HttpState::Aborted);
  EXPECT_FALSE(Downloading());
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
  EXPECT_FALSE(fs::exists(Stored("ExtraOspedaliero_Zoll_en.mp4")));
  EXPECT_EQ(ModelIcon("daeZollBtn"), "notStored");

  // Nothing retries by itself; a new tap starts the gate again.
  const size_t sent = http->sent.size();
  Frames(5);
  EXPECT_EQ(http->sent.size(), sent);
  ASSERT_TRUE(Tap(kDae + "daeZollBtn"));
  Frames();
  EXPECT_EQ(Requests().back(), "HEAD http://content.test/ExtraOspedaliero_Zoll_en.mp4");
}

// A size query that takes its time shows the panel with its cancel, which
// ends the query with nothing downloaded; a query ending in a refusal (no
// room) takes the panel with it.
TEST_F(PagesTest, TheSizeQueryShowsThePanelAndItsCancelEndsIt) {
  ChooseScenario();
  ASSERT_TRUE(Tap(kDae + "daeZollBtn"));
  // The HEAD is left unanswered on purpose, so the page stays in the query stage and the panel can
  // only read 0%.
  Frames(3);
  ASSERT_EQ(LastRequest().Method(), eng::HttpMethod::Head);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ProgressShown(), "0%");
  ASSERT_TRUE(Tap(kDae + "downloadPanel/AbortDownloadBtn"));
  EXPECT_EQ(LastRequest().State(), eng::HttpState::Aborted);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(Downloading());
  Frames(5);
  EXPECT_EQ(http->sent.size(), 1u) << "no byte of the video is asked for";

  device().freeMegabytes = 10;
  ASSERT_TRUE(Tap(kDae + "daeZollBtn"));
  Frames(2);
  ASSERT_TRUE(PanelShown());
  // The query itself succeeds; it is the little free space set above that turns the answer into
  // the pop-up.
  LastRequest().Succeed("", 1000);
  Frames(2);
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_FALSE(PanelShown());
  // One HEAD from the cancelled try and one from this try: the refusal comes before any GET.
  EXPECT_EQ(http->sent.size(), 2u);
}

TEST_F(PagesTest, WithoutNetworkThePopUpOpensAndNoPanelIsShown) {
  // Set before the tap, because reachability must stop the download ahead of its first request.
  device().networkReachable = false;
  ChooseScenario();
  ASSERT_TRUE(Tap(kDae + "daePhilipsBtn"));
  Frames(3);
  EXPECT_TRUE(http->sent.empty());
  EXPECT_FALSE(Downloading());
  EXPECT_FALSE(PanelShown());
  EXPECT_NE(Text("Canvas_MO/Page_PopUpOneButton/panel/description").find("Err:000"), std::string::npos);
}

TEST_F(PagesTest, InViewerModeThePanelShowsOnTheWorldCanvas) {
  ChooseScenario();
  main->currentDevice = DeviceT::Cardboard;
  // The page is called directly, with no download behind it, so the test covers just the choice of
  // canvas that follows from currentDevice.
  dae->OnDownloadProgress(DaeT::Zoll, 12);
  EXPECT_TRUE(ShownSelf("Canvas_VR/Page_DaeSelector/downloadPanel"));
  EXPECT_FALSE(ShownSelf(kDae + "downloadPanel"));
  EXPECT_EQ(Text("Canvas_VR/Page_DaeSelector/downloadPanel/panel/progress"), "12%");
  EXPECT_EQ(Text("Canvas_VR/Page_DaeSelector/downloadPanel/panel/downloadText"), "Downloading\n Zoll video");
  EXPECT_EQ(IconOf("Canvas_VR/Page_DaeSelector/downloadPanel/panel/icons"), "downloading");
  dae->OnDownloadComplete(DaeT::Zoll);
  EXPECT_FALSE(ShownSelf("Canvas_VR/Page_DaeSelector/downloadPanel"));
  // Nothing was stored in this test, so the icon follows the completion report.
  EXPECT_EQ(VrModelIcon("daeZollBtn"), "stored");
}

// The number is cut, not rounded (37.9 gives 37%), and held between 0 and 100, so 150 gives 100%
// and -3 gives 0%. NaN needs its own care: it fails every ordered comparison, so a plain clamp can
// let it through, and converting it to an integer is undefined.
TEST(ProgressText, WholePercentOnlyWithinTheRange) {
  const std::pair<float, const char*> cases[] = {{0, "0%"},
                                                 {37, "37%"},
                                                 {37.9f, "37%"},
                                                 {100, "100%"},
                                                 {150, "100%"},
                                                 {-3, "0%"},
                                                 {std::numeric_limits<float>::quiet_NaN(), "0%"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(Page_DaeSelector::ProgressText(value), text) << value;
}

}  // namespace
}  // namespace aed::pagetest
