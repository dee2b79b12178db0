// Covers src/experience/experience_flow.cpp, src/experience/point_of_interest_manager.cpp.
#include "experience/experience_flow.h"

#include <gtest/gtest.h>

#include "engine/gaze_target.h"
#include "experience/point_of_interest_manager.h"
#include "experience_fixture.h"
#include "flow/page_popup_double_button.h"
#include "support/allocation_count.h"

namespace aed::exptest {
namespace {

// Rows "name,time,question,answer1,answer2,right" with the catalogue's keys.
std::string Marks(std::initializer_list<std::pair<double, int>> stops) {
  // The first stop is always SAFETY, whose question text several tests compare; a ninth stop would
  // start the keys over.
  const char* keys[] = {"SAFETY", "RESPONSE", "CALL", "SWITCH_ON", "PADS", "ANALYSIS", "SHOCK", "RESUME_CPR"};
  std::string text;
  size_t k = 0;
  for (auto [time, right] : stops) {
    const std::string key = keys[k++ % 8];
    // {4, 1} as the first stop gives "SAFETY,4.000000,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1" and a line
    // break.
    text += key + "," + std::to_string(time) + ",Q_" + key + ",A_" + key + "_1,A_" + key + "_2," +
            std::to_string(right) + "\n";
  }
  return text;
}

constexpr double kFlash = 1.0;  // an answer's colour flash before the flow hears of it

class FlowTest : public ExperienceTest {
 protected:
  // True in the second between reaching a bookmark and opening its question. It can also hold
  // before the video starts or while the flow is paused, so a test that needs a bookmark's hold
  // adds a check of its own.
  bool Holding() const { return !Playing() && !flow->quest && flow->currentPage() == PageT::Empty; }
  std::string QuestionText() const { return Label("Canvas_MO/Page_Question/mainQuestiontext"); }
  // Picks an answer and waits until the video plays again.
  void Answer(int which) {
    ASSERT_TRUE(QuestionOpen());
    if (which == 1)
      Question()->ChooseFirstAnswer();
    else
      Question()->ChooseSecondAnswer();
    // Waits for the flow to drop its question. The limit covers the 1 s flash plus the 0.2 s a
    // wrong answer adds.
    ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, kFlash + 0.5));
  }
};

// The bookmark is due as soon as the video plays, while the still covers the screen. Two changes
// of colour therefore overlap, the still giving way and the hold turning the video grey, and the
// grey must last until the answer.
TEST_F(FlowTest, ABookmarkAtZeroAsksAtOnceOverTheStillThatGivesWayToTheVideo) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{0, 1}}), "", 10);
  Launch();
  // Set between Launch and Load, so the player made with the scene has to take over a volume
  // chosen earlier.
  main->SetCurrentMusicVolume(0.3f);
  Load();
  // The grey still of the scenario until the video runs.
  EXPECT_TRUE(PauseFrameShown());
  EXPECT_EQ(flow->renderer->material->mainTexture, "Images/pause_extraospedaliero.png");
  EXPECT_EQ(Saturation(), 0);
  Tick(2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "BLACK SCREEN DEBUG: Start MOBILE EXPIRIENCE "));
  EXPECT_TRUE(log.Contains("Debug Video : START"));
  ASSERT_NE(player(), nullptr);
  EXPECT_EQ(player()->loadedPath(), Stored("ExtraOspedaliero_Zoll_en.mp4"));
  EXPECT_FLOAT_EQ(float(player()->GetAudioVolume(0)), 0.3f);
  // Due as soon as it plays: the video holds, the question follows 1 s later.
  ASSERT_TRUE(RunUntil([&] { return Holding(); }, 0.2));
  // 0.9 s is short of the 1 s hold, so no question yet; the next 0.2 s carry it across.
  Run(0.9);
  EXPECT_FALSE(flow->quest);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 0.2));
  EXPECT_FALSE(PauseFrameShown());
  // The still giving way meanwhile leaves the held video grey under the question.
  EXPECT_EQ(Saturation(), 0);
  EXPECT_EQ(QuestionText(), "You see someone lying motionless on the ground. What do you do first?");
  EXPECT_TRUE(SoundPlaying(SoundNameT::QuestionTimer));
  EXPECT_LT(VideoTime(), 0.1);
  Answer(1);
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_EQ(flow->correctAnswer, 1);
  EXPECT_EQ(flow->currentBookmark, 1);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Saturation(), 1);
}

TEST_F(FlowTest, APausedVideoIsGreyAndTheBookmarksAfterASeekComeOneAfterTheOther) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{4, 1}, {5, 2}, {8, 1}}), "", 10);
  Enter();
  Run(1.5);
  EXPECT_TRUE(Playing());
  EXPECT_FALSE(PauseFrameShown());
  EXPECT_EQ(Saturation(), 1);
  // Skips over the bookmarks at 4 s and 5 s but stays short of the one at 8 s.
  player()->SetTime(6);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 1.2));
  EXPECT_EQ(Saturation(), 0);
  EXPECT_EQ(QuestionText(), "You see someone lying motionless on the ground. What do you do first?");
  Answer(2);  // wrong: the video resumes 0.2 s after the flash
  EXPECT_EQ(flow->correctAnswer, 0);
  // The second, long passed, is due at once.
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 1.2));
  // The index still names the second bookmark while its question is open, and moves on with the
  // answer.
  EXPECT_EQ(flow->currentBookmark, 1);
  EXPECT_EQ(Question()->correctAnswer, 2);
  // Both questions are asked at about 6 s: the video does not go back to the bookmark's own time.
  EXPECT_NEAR(VideoTime(), 6, 0.1);
  Answer(2);
  EXPECT_EQ(flow->correctAnswer, 1);
  EXPECT_TRUE(RunUntil([&] { return VideoTime() > 7.5; }, 2));
  EXPECT_FALSE(flow->quest);  // the third is not due yet
}

TEST_F(FlowTest, PausingTheFlowDuringTheHoldOpensNoQuestionUntilANewHoldAfterTheResume) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{2, 1}}), "", 10);
  Enter();
  // VideoTime() > 1 rules out the still moments before the video starts, when Holding() can be
  // true as well.
  ASSERT_TRUE(RunUntil([&] { return Holding() && VideoTime() > 1; }, 3));
  ExperienceFlow::PauseFlow();
  // Longer than the 1 s hold, so a question still pending from before the pause would open here.
  Run(1.5);
  EXPECT_FALSE(flow->quest);
  EXPECT_FALSE(Playing());
  ExperienceFlow::playFlow();
  Tick();
  EXPECT_TRUE(Holding());  // the same bookmark holds the video again
  // 0.7 s of the new hold pass, then 0.1 s of pause and 0.5 s more: 1.3 s since that hold began,
  // so a timer left over from it would have fired. The second resume began another hold, of which
  // 0.5 s are gone, and its question comes within the 0.7 s allowed below.
  Run(0.7);
  // A pause and resume within this hold does not open its question either.
  ExperienceFlow::PauseFlow();
  Run(0.1);
  ExperienceFlow::playFlow();
  Run(0.5);
  EXPECT_FALSE(flow->quest);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 0.7));
  EXPECT_FALSE(Playing());
  Answer(1);
  EXPECT_EQ(flow->currentBookmark, 1);
  EXPECT_EQ(flow->correctAnswer, 1);
  EXPECT_EQ(log.Count("Debug Video : START"), 1);
}

// Unlike a pause during the hold, the question stays open here. Its clock and sound stop, and
// resuming the flow restarts those two but not the video.
TEST_F(FlowTest, PausingTheFlowDuringAQuestionHoldsItsTimeAndSoundUntilTheResume) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{1.5, 1}}), "", 10);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  Run(2);
  ExperienceFlow::PauseFlow();
  EXPECT_TRUE(Question()->pause);
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
  const float held = Question()->time;
  Run(20);  // longer than the answer time
  EXPECT_EQ(Question()->time, held);
  EXPECT_TRUE(QuestionOpen());
  ExperienceFlow::playFlow();
  EXPECT_FALSE(Question()->pause);
  EXPECT_TRUE(SoundPlaying(SoundNameT::QuestionTimer));
  Run(1);
  EXPECT_FALSE(Playing());  // only the answer resumes the video
  EXPECT_NE(Question()->time, held);
  Answer(1);
  Tick();
  EXPECT_TRUE(Playing());
}

TEST_F(FlowTest, TheEndPageRatesTheRunTwoRightOfThreeIsBad) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{1, 1}, {2, 2}, {3, 1}}), "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Answer(1);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Answer(2);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  // Left alone: the answer time runs out and counts as wrong.
  ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 17));
  ASSERT_TRUE(RunUntil([&] { return flow->currentPage() == PageT::EndGame; }, 4));
  EXPECT_EQ(flow->correctAnswer, 2);
  EXPECT_TRUE(log.Contains("OPEN END PAGE()1"));
  EXPECT_TRUE(log.Contains("OPEN END PAGE()2"));
  // 2 of 3 is 66.67 %, floored to 66.
  EXPECT_EQ(Label("Canvas_MO/Page_Endagame/resultText"), "Time to review\n66%");
  EXPECT_TRUE(Label("Canvas_MO/Page_Endagame/descriptionText").starts_with("Several steps did not go"));
  EXPECT_TRUE(Active("Canvas_MO/Page_Endagame"));
}

// Expected catalogue keys and share for one result; goodLevel is the lowest percentage rated good,
// preset to the standard level unless a case gives another.
struct RatingCase {
  ScenarioT scenario;
  int right;
  size_t bookmarks;
  const char* title;
  const char* description;
  const char* share;
  int goodLevel = kGoodRatingLevel;
};

class RatingTest : public ::testing::TestWithParam<RatingCase> {};

// Rating returns the title key in s1, the description key in s2 and the share in s3, so no engine
// or scene is needed here.
TEST_P(RatingTest, KeysAndShareFollowTheFlooredPercentage) {
  const RatingCase& c = GetParam();
  EndGameTexts r = Rating(c.scenario, c.right, c.bookmarks, c.goodLevel);
  EXPECT_EQ(r.s1, c.title);
  EXPECT_EQ(r.s2, c.description);
  EXPECT_EQ(r.s3, c.share);
}

// Without a level of its own a case at 66 % is bad, 70 % medium and 90 % good. A level of 95 turns
// 90 % into medium, and a level of 60 makes 60 % good although it lies below the 66 % that rates
// as bad. A scenario of none has no keys but still gets its share.
INSTANTIATE_TEST_SUITE_P(
    Levels, RatingTest,
    ::testing::Values(RatingCase{ScenarioT::ExtraOspedaliero, 2, 3, "PERFORMANCE_EXTRAOSPEDALE_BAD_TITLE",
                                 "PERFORMANCE_EXTRAOSPEDALE_BAD_TEXT", "66%"},
                      RatingCase{ScenarioT::ExtraOspedaliero, 9, 10, "PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE",
                                 "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT", "90%"},
                      RatingCase{ScenarioT::ExtraOspedaliero, 7, 10, "PERFORMANCE_EXTRAOSPEDALE_MEDIUM_TITLE",
                                 "PERFORMANCE_OSPEDALE_MEDIUM_TEXT", "70%"},
                      RatingCase{ScenarioT::Pediatrico, 7, 10, "PERFORMANCE_SCUOLA_MEDIUM_TITLE",
                                 "PERFORMANCE_SCUOLA_MEDIUM_TEXT", "70%"},
                      RatingCase{ScenarioT::Pediatrico, 8, 8, "PERFORMANCE_SCUOLA_GOOD_TITLE",
                                 "PERFORMANCE_SCUOLA_GOOD_TEXT", "100%"},
                      // No bookmark, no right answer: 0 % and bad, never a division by zero.
                      RatingCase{ScenarioT::ExtraOspedaliero, 0, 0, "PERFORMANCE_EXTRAOSPEDALE_BAD_TITLE",
                                 "PERFORMANCE_EXTRAOSPEDALE_BAD_TEXT", "0%"},
                      RatingCase{ScenarioT::none, 1, 2, "", "", "50%"},
                      // The configured pass level moves the good rating with it (a passed
                      // record is never shown a lesser rating), also below the bad level.
                      RatingCase{ScenarioT::ExtraOspedaliero, 17, 20, "PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE",
                                 "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT", "85%", 80},
                      RatingCase{ScenarioT::ExtraOspedaliero, 9, 10, "PERFORMANCE_EXTRAOSPEDALE_MEDIUM_TITLE",
                                 "PERFORMANCE_OSPEDALE_MEDIUM_TEXT", "90%", 95},
                      RatingCase{ScenarioT::Pediatrico, 6, 10, "PERFORMANCE_SCUOLA_GOOD_TITLE",
                                 "PERFORMANCE_SCUOLA_GOOD_TEXT", "60%", 60}));

// The rows are name, start, end, then x, y, z. The later one is listed first, so picking by file
// order would fail at 3 s, where both windows are open and the target must be at (1, 0, 0). At 7 s
// just the later window is open, and after 8 s neither.
TEST_F(FlowTest, OverlappingPointsOfInterestTargetTheEarlierStartingOne) {
  StoreVideo(ScenarioT::ExtraOspedaliero, "", "late_2_8_0_2_0\nearly_1_6_1_0_0\n", 10);
  Enter();
  if (!PointOfInterestManager::i) {  // a scene without its own: as scene data would make it
    eng::Object* holder = engine.CreateObject("PointOfInterestManager");
    // Inactive until target and debug are set, so the manager wakes with both in place.
    holder->SetActive(false);
    auto* points = holder->AddComponent<PointOfInterestManager>();
    points->target = engine.CreateObject("Target");
    points->debug = flow->wiring.debug;
    holder->SetActive(true);
  }
  PointOfInterestManager* poi = PointOfInterestManager::i.get();
  ASSERT_NE(poi, nullptr);
  ASSERT_TRUE(poi->target);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 3; }, 5));
  EXPECT_TRUE(poi->isActive);
  EXPECT_EQ(poi->target->transform().localPosition, (eng::Vec3{1, 0, 0}));
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 7; }, 5));
  EXPECT_TRUE(poi->isActive);
  EXPECT_EQ(poi->target->transform().localPosition, (eng::Vec3{0, 2, 0}));
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 8.5; }, 5));
  EXPECT_FALSE(poi->isActive);
}

// The device passed to Load is the viewer, yet the current device reads as the phone until both
// set-up pop-ups are confirmed. A restart goes straight to the start pop-up on the viewer canvas.
TEST_F(FlowTest, TheViewerRunSetsUpOnThePhoneFirstAndARestartOnlyConfirmsTheStart) {
  StoreVideo(ScenarioT::Pediatrico, Marks({{3, 1}}), "", 10);
  Launch(ScenarioT::Pediatrico);
  Load(DeviceT::Cardboard);
  // The set-up pop-ups are read on the phone, over the grey still.
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_EQ(PopUpTitle(), "Place your phone in the viewer and put it on");
  EXPECT_EQ(flow->renderer->material->mainTexture, "Images/pause_pediatrico.png");
  EXPECT_EQ(Saturation(), 0);
  PressOk();
  EXPECT_EQ(PopUpTitle(), "To choose, look at a button until the circle fills up");
  PressOk();
  ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  EXPECT_EQ(PopUpTitle("Canvas_VR"), "Ready to start?");
  // No path is loaded before the start is confirmed, so the video cannot run behind the pop-up.
  EXPECT_EQ(player()->loadedPath(), "");
  PressOk();
  Tick();
  EXPECT_TRUE(Playing());
  // The arrow shows while the question is pending.
  ASSERT_TRUE(RunUntil([&] { return Holding(); }, 4));
  EXPECT_TRUE(Active("Canvas_VR/arrowIndicator"));

  // Restart from the end page in the viewer: only the start is confirmed.
  main->isVRExperienceRestart = true;
  // Emptied so that the first run's start message cannot be found by the checks on the restart.
  log.Clear();
  Load(DeviceT::none);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
  EXPECT_EQ(PopUpTitle("Canvas_VR"), "Ready to start?");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "BLACK SCREEN DEBUG: Restart VR EXPIRIENCE"));
  EXPECT_FALSE(log.Contains("START VR EXPIRIENCE"));
  EXPECT_EQ(flow->correctAnswer, 0);
  PressOk();
  Tick();
  EXPECT_TRUE(Playing());
}

// The restart flag must be used up by the run it was set for. If it survived the exit to the menu,
// the second Load would skip the phone set-up and show the start pop-up on the viewer canvas.
TEST_F(FlowTest, ARestartLeftByTheMenuIsFollowedByAFreshViewerRunWithItsSetUp) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{3, 1}}), "", 10);
  Launch();
  main->isVRExperienceRestart = true;  // restarted from the end page in the viewer
  Load(DeviceT::Cardboard);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
  EXPECT_EQ(PopUpTitle("Canvas_VR"), "Ready to start?");
  PressOk();
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 1));
  // Left by the bar's Menu and its "yes".
  eng::Object* menu = engine.Find("Canvas_VR/C_BottomBar/goMenu");
  ASSERT_TRUE(menu && menu->GetComponent<eng::GazeTarget>()->RaiseClick());
  auto* exit = dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
  ASSERT_NE(exit, nullptr);
  exit->OnClickFirst();
  ASSERT_TRUE(RunUntil([&] { return SceneName() == ToString(SceneT::_1_Menu); }, 1));

  Load(DeviceT::Cardboard);  // a fresh run: set up on the phone first
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_EQ(PopUpTitle(), "Place your phone in the viewer and put it on");
}

TEST_F(FlowTest, AFrameOfThePlayingExperienceAllocatesNothing) {
  if (render_test::Allocations() < 0) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{20, 1}}), "door_1_9_1_0_0\nbed_9_19_0_0_2\n", 30);
  Enter();
  Run(3);  // past the pause frame, into a point of interest's window
  ASSERT_TRUE(Playing());
  // Counted only from here, so loading, the first frames and the still giving way are left out.
  // The 10 s that follow cross from the window of 1 to 9 s into that of 9 to 19 s and end before
  // the bookmark at 20 s.
  const long long before = render_test::Allocations();
  Run(10);  // across the next window
  EXPECT_EQ(render_test::Allocations() - before, 0);
  EXPECT_TRUE(Playing());
}

// ---- failures ----------------------------------------------------------------

TEST_F(FlowTest, ADamagedHighQualityClipFallsBackOnceToTheLowQualityCopy) {
  // 0 seconds make the high copy unreadable, while the low one is a good 4 s clip; a player length
  // of 4 later tells which copy runs.
  StoreArchive(ScenarioT::ExtraOspedaliero, Marks({{1, 1}}), "", 0, 4);
  Enter(ScenarioT::ExtraOspedaliero, DeviceT::SmartPhone, true);
  ASSERT_TRUE(RunUntil([&] { return Playing(); }));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, " *** trying load HIGH quality video ***"));
  EXPECT_TRUE(log.Contains("Exctracting File: ExtraOspedaliero_Zoll_en_bookmarks.txt"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Problem With video: cannot open video"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, " *** trying load LOW quality video ***"));
  EXPECT_TRUE(flow->isLowQualityClip);
  EXPECT_NEAR(player()->length(), 4, 0.01);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  // One message means one fallback; a question has opened by then, so the run went on normally.
  EXPECT_EQ(log.Count("Problem With video"), 1);
  EXPECT_FALSE(PopUpShown());
}

TEST_F(FlowTest, ASecondPlayerErrorInTheArchiveEndsOnTheNoVideoPopUpWhoseOkGoesToTheMenu) {
  StoreArchive(ScenarioT::ExtraOspedaliero, Marks({{1, 1}}), "", 0, 0);
  Enter(ScenarioT::ExtraOspedaliero, DeviceT::SmartPhone, true);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }));
  EXPECT_EQ(PopUpTitle(), "Video not available");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "*** VIDEO FAIL Problem With video: cannot open video"));
  // After a player error the archive stays on disk, while an archive with unreadable texts is
  // deleted.
  EXPECT_TRUE(fs::exists(Stored("ExtraOspedaliero_Zoll_en.zip")));
  PressOk();
  Tick(2);
  EXPECT_EQ(SceneName(), "_1_Menu");
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
}

// A bookmark text past the 64 MiB a text asset may take is not read: the
// trainee gets the no-video pop-up, not a paused scene that waits forever.
TEST_F(FlowTest, AnArchiveTextPastItsCapEndsOnTheNoVideoPopUp) {
  // One byte over the cap: (64 << 20) + 1 is 67,108,865 line breaks. Both clips are good, so the
  // text alone causes the failure.
  StoreArchive(ScenarioT::ExtraOspedaliero, std::string((64u << 20) + 1, '\n'), "", 4, 4);
  Enter(ScenarioT::ExtraOspedaliero, DeviceT::SmartPhone, true);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }));
  EXPECT_EQ(PopUpTitle(), "Video not available");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Fail Extracting file1 =ExtraOspedaliero_Zoll_en_bookmarks.txt"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is too large for a text asset"));
  EXPECT_FALSE(Playing());
  PressOk();
  Tick(2);
  EXPECT_EQ(SceneName(), "_1_Menu");
}

// A stored set that cannot be played: the damaged file and what is logged.
struct DamagedCase {
  const char* file;
  const char* content;
  const char* logged;
};

// FlowTest already is a test fixture, so only the parameter interface is added; a second
// ::testing::Test base would make its members ambiguous.
class DamagedStoreTest : public FlowTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsRemovedSoThatTheMenuOffersTheDownloadAgain) {
  StoreVideo(ScenarioT::ExtraOspedaliero, Marks({{1, 1}}), "", 4);
  // Overwrites one file of a good set, so the other two are intact when the scene loads.
  std::ofstream(Stored(GetParam().file), std::ios::trunc) << GetParam().content;
  Enter();
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  EXPECT_EQ(PopUpTitle(), "Video not available");
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Error, std::string("*** VIDEO FAIL Problem With video: ") + GetParam().logged));
  // All three files must go, including the two that were intact.
  for (const char* f :
       {"ExtraOspedaliero_Zoll_en.mp4", "ExtraOspedaliero_Zoll_en_bookmarks.txt", "ExtraOspedaliero_Zoll_en_poi.txt"})
    EXPECT_FALSE(fs::exists(Stored(f))) << f;
  EXPECT_FALSE(MainManager::IsVideoLocal(MainManager::GetVideoFilter()));
  EXPECT_FALSE(Playing());
  PressOk();
  Tick(2);
  EXPECT_EQ(SceneName(), "_1_Menu");
}

// In the second case "soon" stands where the time should be a number; the clip itself is fine
// there.
INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedCase{"ExtraOspedaliero_Zoll_en.mp4", "damaged", "cannot open video"},
                                           DamagedCase{"ExtraOspedaliero_Zoll_en_bookmarks.txt",
                                                       "Safety,soon,Q_SAFETY,A_1,A_2,1\n",
                                                       "the bookmark or point-of-interest file cannot be read"}));

// An archive whose bookmark or point-of-interest text cannot be read ends as
// the loose files do, not on a paused screen without a word.
struct UnreadableText {
  const char* name;
  const char* bookmarks;
  const char* pois;
  // Makes a failure message print the case's name; without it the test library would dump the
  // struct's bytes.
  friend void PrintTo(const UnreadableText& c, std::ostream* os) { *os << c.name; }
};

class UnreadableArchiveTextTest : public FlowTest, public ::testing::WithParamInterface<UnreadableText> {};

TEST_P(UnreadableArchiveTextTest, TellsNoVideoAndTheMenuOffersTheDownloadAgain) {
  // Both clips are good 4 s videos, so the text alone ends the run.
  StoreArchive(ScenarioT::ExtraOspedaliero, GetParam().bookmarks, GetParam().pois, 4, 4);
  Enter(ScenarioT::ExtraOspedaliero, DeviceT::SmartPhone, true);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 2));
  EXPECT_EQ(PopUpTitle(), "Video not available");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                           "*** VIDEO FAIL Problem With video: the bookmark or "
                           "point-of-interest file cannot be read"));
  EXPECT_FALSE(fs::exists(Stored("ExtraOspedaliero_Zoll_en.zip")));
  EXPECT_FALSE(MainManager::IsVideoLocal(MainManager::GetVideoFilter()));
  EXPECT_FALSE(Playing());
  PressOk();
  Tick(2);
  EXPECT_EQ(SceneName(), "_1_Menu");
}

// The Pois case has a readable bookmark row, so that "one" in the place of the start time is what
// makes it fail. The names become the endings of the test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableArchiveTextTest,
    ::testing::Values(UnreadableText{"Bookmarks", "Safety,soon,Q_SAFETY,A_1,A_2,1\n", ""},
                      UnreadableText{"Pois", "Safety,1,Q_SAFETY,A_1,A_2,1\n", "door_one_9_1_0_0\n"}),
    [](const ::testing::TestParamInfo<UnreadableText>& info) { return std::string(info.param.name); });

TEST_F(FlowTest, ASelectionWithoutADatabaseEntryTellsNoVideoAndItsOkGoesToTheMenu) {
  // Config lists Zoll entries only, so Philips matches none, and no file needs storing for this
  // test.
  Launch(ScenarioT::ExtraOspedaliero, false, DaeT::Philips);
  Load();
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  EXPECT_EQ(PopUpTitle(), "Video not available");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "VIDEO DB NOT FOUND BASE ON FILTER"));
  PressOk();
  Tick(2);
  EXPECT_EQ(SceneName(), "_1_Menu");
}

}  // namespace
}  // namespace aed::exptest
