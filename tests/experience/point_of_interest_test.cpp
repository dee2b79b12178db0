// Covers src/experience/point_of_interest_guide.cpp, src/experience/point_of_interest_manager.cpp,
// src/experience/point_question.cpp, src/experience/vr_video_ctrl_edit.cpp.
// The point-of-interest helpers on the camera: the viewer's question arrows,
// the target and its debug label, and the trainee's marker and edge arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/debug_manager.h"
#include "core/main_manager.h"
#include "engine/camera.h"
#include "engine/debug_label.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/video_player.h"
#include "experience/point_of_interest_guide.h"
#include "experience/point_of_interest_manager.h"
#include "experience/point_question.h"
#include "experience/vr_video_ctrl_edit.h"
#include "flow/manager_flow_base.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

// The marker test expects a point at eye height to land at half of kH, and one to the right to
// land beyond half of kW.
constexpr int kW = 1080, kH = 1920;  // the headless device's screen

class PointsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and outlives a test, so it is cleared before any object is built;
    // otherwise a value left by an earlier test would carry over.
    Manager_Flow_Base::_stayHide = false;
    main = engine.CreateObject("MainManager")->AddComponent<MainManager>();
    debug = engine.CreateObject("DebugManager")->AddComponent<DebugManager>();
    debug->isDebugOn = false;
    flow = engine.CreateObject("Flow")->AddComponent<Manager_Flow_Base>();
    camera = engine.CreateObject("VrCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<eng::Camera>();
  }

  // Builds a box the gaze can meet. The tag tells the pointer what it has met; an empty tag stands
  // for scenery with no meaning, and the object is then merely named "Untagged".
  eng::Object* Collider(const std::string& tag, eng::Vec3 at, eng::Vec3 size) {
    eng::Object* o = engine.CreateObject(tag.empty() ? "Untagged" : tag);
    o->tag = tag;
    o->transform().localPosition = at;
    o->AddComponent<eng::BoxCollider>()->size = size;
    return o;
  }
  // Euler takes the pitch first and the yaw second, the reverse of this helper's parameters. A
  // positive pitch looks down, so -60 looks up at the sky and 60 at the floor; a positive yaw
  // turns right.
  void Look(float yaw, float pitchDown) { camera->transform().localRotation = eng::Quat::Euler(pitchDown, yaw, 0); }
  void Frame() { engine.Tick(1.0 / 60); }
  // What the scene builder hands the parts: the session, the flow, the debug switch.
  Wiring Run() const {
    Wiring run;
    run.session = main;
    run.navigation = flow;
    run.debug = debug;
    return run;
  }

  // Objects and components are created through this engine, and the raw pointers below only refer
  // to them. A test that destroys an object must replace the pointer to it.
  eng::Engine engine;
  MainManager* main = nullptr;
  DebugManager* debug = nullptr;
  Manager_Flow_Base* flow = nullptr;
  eng::Object* camera = nullptr;
};

// ---- The viewer's question arrows.

class PointQuestionTest : public PointsFixture {
 protected:
  // Sets up the three conditions under which the arrows work: viewer device, question page and a
  // waiting question. The camera sits at the origin inside a rough room: question ahead, sky 6
  // above, floor 6 below and an untagged box to the left.
  void SetUp() override {
    PointsFixture::SetUp();
    main->currentDevice = DeviceT::Cardboard;
    flow->SetCurrentPageOpen(PageT::Question);
    target = Collider("Question", {0, 0, 5}, {4, 2.25f, 0.05f});
    Collider("Sky", {0, 6, 0}, {12, 0.1f, 12});
    Collider("Floor", {0, -6, 0}, {12, 0.1f, 12});
    Collider("", {-8, 0, 0}, {0.5f, 4, 4});
    camera->SetActive(false);  // fields first, as scene data
    pointer = camera->AddComponent<PointQuestion>();
    pointer->target = target;
    pointer->wiring = Run();
    // The lambda reads timerRuns at each call, so a test can flip the member later without wiring
    // the pointer again.
    pointer->questionWaiting = [this] { return timerRuns; };
    image = engine.CreateObject("indicator")->AddComponent<eng::UiImage>();
    pointer->img = image;
    // Each arrow object gets the name of its direction, which lets Shown() answer with a word that
    // the table can compare directly.
    for (auto [field, name] : {std::pair{&pointer->arrow_Right, "right"},
                               {&pointer->arrow_Left, "left"},
                               {&pointer->arrowTop, "top"},
                               {&pointer->arrowBottom, "bottom"}})
      *field = engine.CreateObject(name);
    camera->SetActive(true);
  }
  // The one arrow shown ("" for none; "several" when more than one).
  std::string Shown() const {
    std::string shown;
    for (eng::Object* a :
         {pointer->arrow_Right.get(), pointer->arrow_Left.get(), pointer->arrowTop.get(), pointer->arrowBottom.get()})
      if (a->activeSelf()) shown = shown.empty() ? a->name() : "several";
    return shown;
  }

  eng::Object* target = nullptr;
  PointQuestion* pointer = nullptr;
  eng::UiImage* image = nullptr;
  bool timerRuns = true;
};

// No frame has run yet, so this checks what activation alone does: the pointer finds the Camera on
// its own object and hides the arrows and the image.
TEST_F(PointQuestionTest, StartsWithEverythingHidden) {
  EXPECT_EQ(pointer->camera.get(), camera->GetComponent<eng::Camera>());
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(image->enabled());
}

// One gaze and one question position with the full outcome: debug text, arrow and image. Label and
// arrow are separate columns because they can name opposite sides.
struct ArrowCase {
  const char* name;
  float yaw, pitchDown;  // where the viewer looks
  eng::Vec3 target;      // where the question is
  const char* label;
  const char* arrow;
  bool image;
};

class ArrowTable : public PointQuestionTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowTable, PointsTowardsTheQuestion) {
  const ArrowCase& c = GetParam();
  // The question is moved before the gaze is set and the frame run, so the arrow is worked out
  // from the final positions. Moving it also clears the view ahead in the "Behind" cases, where
  // the gaze along z would otherwise meet it at 5.
  target->transform().localPosition = c.target;
  Look(c.yaw, c.pitchDown);
  Frame();
  EXPECT_EQ(pointer->d, c.label);
  EXPECT_EQ(Shown(), c.arrow);
  EXPECT_EQ(image->enabled(), c.image);
}

// In AheadOnTheRight the question lies about 63 degrees to the right and the gaze is at 40. At z =
// 3 the gaze has reached only x = 2.5, while the question's box spans 4 to 8, so nothing is met.
// For the sky, a gaze 60 degrees up reaches the height of 6 at about z = 3.5, inside the slab's
// half width of 6.
INSTANTIATE_TEST_SUITE_P(Cases, ArrowTable,
                         ::testing::Values(
                             // Behind and a little to the right: projected left of the centre.
                             ArrowCase{"BehindOnTheRight", 0, 0, {0.5f, 0, -5}, "right back ", "right", true},
                             ArrowCase{"BehindOnTheLeft", 0, 0, {-0.5f, 0, -5}, "left back ", "left", true},
                             ArrowCase{"LookingAtTheQuestion", 0, 0, {0, 0, 5}, "Question", "", false},
                             ArrowCase{"LookingAtTheSky", 0, -60, {0, 0, 5}, "Sky front ", "bottom", true},
                             ArrowCase{"LookingAtTheFloor", 0, 60, {0, 0, 5}, "floor front ", "top", true},
                             // Nothing met: the labels name the side, the arrow the way to turn.
                             ArrowCase{"AheadOnTheRight", 40, 0, {6, 0, 3}, "left front ", "right", true},
                             ArrowCase{"AheadOnTheLeft", -40, 0, {-6, 0, 3}, "right front ", "left", true}),
                         [](const ::testing::TestParamInfo<ArrowCase>& i) { return std::string(i.param.name); });

TEST_F(PointQuestionTest, AnUntaggedObjectInTheGazeLeavesTheArrowsAsTheyWere) {
  // The first frame must produce a known arrow, since the second is checked for keeping it.
  // Without this step an unchanged state could not be told from one that was never set.
  target->transform().localPosition = {6, 0, 3};
  Look(40, 0);
  Frame();
  ASSERT_EQ(Shown(), "right");
  Look(-90, 0);  // at the untagged box; the question is not behind
  target->transform().localPosition = {0, 0, 5};
  Frame();
  EXPECT_EQ(pointer->d, "left front ");
  EXPECT_EQ(Shown(), "right");
}

TEST_F(PointQuestionTest, ActsOnlyInTheViewerWhileTheQuestionWaits) {
  // This is the BehindOnTheRight position, which shows an arrow when all conditions hold. An empty
  // result below is therefore due to the condition switched off.
  target->transform().localPosition = {0.5f, 0, -5};
  struct Off {
    const char* why;
    DeviceT device;
    PageT page;
    bool timer;
  };
  // Each row breaks exactly one of the three conditions and sets all of them anew, so rows do not
  // affect each other. The debug text can stay empty throughout because no frame has run with all
  // three met.
  for (const Off& off : {Off{"phone mode", DeviceT::SmartPhone, PageT::Question, true},
                         Off{"another page", DeviceT::Cardboard, PageT::EndGame, true},
                         Off{"timer stopped", DeviceT::Cardboard, PageT::Question, false}}) {
    SCOPED_TRACE(off.why);
    main->currentDevice = off.device;
    flow->SetCurrentPageOpen(off.page);
    timerRuns = off.timer;
    Frame();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(pointer->d, "");
  }
}

// ---- The target and the debug label.

class TargetTest : public PointsFixture {
 protected:
  // Builds the manager on the camera while that is inactive, so its start-up code sees the fields
  // filled in. Debug mode must be chosen before the call: the target's mesh is shown or hidden at
  // activation. Each call makes a new sphere, target and indicator and overwrites the fixture's
  // pointers.
  PointOfInterestManager* MakeManager() {
    camera->SetActive(false);
    auto* m = camera->AddComponent<PointOfInterestManager>();
    sphere = engine.CreateObject("VideoSphere");
    // The target is a child of the sphere, so turning the sphere carries the point of interest
    // along with the picture.
    eng::Object* t = engine.CreateObject("PoiTarget", sphere);
    mesh = t->AddComponent<eng::MeshRenderer>();
    m->target = t;
    m->debug = debug;
    indicator = engine.CreateObject("img")->AddComponent<eng::UiImage>();
    m->img = indicator;
    m->arrowTop = engine.CreateObject("arrowTop");
    camera->SetActive(true);
    return m;
  }
  eng::Object* sphere = nullptr;
  eng::MeshRenderer* mesh = nullptr;
  eng::UiImage* indicator = nullptr;
};

TEST_F(TargetTest, TheTargetShowsAndTheLabelDrawsOnlyInDebuggingMode) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "debugging" : "not debugging");
    debug->isDebugOn = on;
    PointOfInterestManager* m = MakeManager();
    EXPECT_EQ(PointOfInterestManager::i.get(), m);
    EXPECT_EQ(mesh->enabled(), on);
    EXPECT_FALSE(indicator->object().activeSelf());
    EXPECT_FALSE(indicator->enabled());
    EXPECT_FALSE(m->arrowTop->activeSelf());
    m->d = "last";
    Frame();
    // An ASSERT, because At(0) below may only be read when an entry exists.
    ASSERT_EQ(eng::DebugLabels::Count(), on ? 1u : 0u);
    if (on) {
      const eng::DebugLabelEntry& e = eng::DebugLabels::At(0);
      EXPECT_EQ(e.text, "last");
      EXPECT_EQ((std::array{e.x, e.y, e.width, e.height}), (std::array{10.f, 10.f, 100.f, 20.f}));
    }
    // The manager sits on the camera, so this destroys the camera too. A fresh one is built after
    // a frame, or the next round's MakeManager would use a dangling pointer.
    engine.Destroy(&m->object());
    Frame();
    camera = engine.CreateObject("VrCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<eng::Camera>();
  }
}

TEST_F(TargetTest, SetupTargetPlacesItInItsParentsSpace) {
  PointOfInterestManager* m = MakeManager();
  // A quarter turn about y maps local (x, z) to world (z, -x): (1.5, -3) becomes (-3, -1.5). The
  // local position must stay as given, which shows that the coordinates are not taken as world
  // ones.
  sphere->transform().localRotation = eng::Quat::AngleAxis(90, {0, 1, 0});
  m->setupTarget(std::array<float, 3>{1.5f, 0, -3});
  EXPECT_EQ(m->target->transform().localPosition, (eng::Vec3{1.5f, 0, -3}));
  const eng::Vec3 world = m->target->transform().position();
  EXPECT_NEAR(world.x, -3, 1e-5);
  EXPECT_NEAR(world.z, -1.5f, 1e-5);
}

// ---- The trainee's guide.

struct GuideCase {
  const char* name;
  eng::Vec3 screen;  // projected point: pixels from the bottom left, depth
  GuideDecision::Kind kind;
  eng::Vec2 at;
  float angle;
};

class GuideTable : public ::testing::TestWithParam<GuideCase> {};

TEST_P(GuideTable, MarkerInViewArrowAtTheEdgeOtherwise) {
  const GuideCase& c = GetParam();
  // A 1000 by 600 screen with a margin of 50 leaves an inner rectangle from (50, 50) to (950, 550)
  // around the centre (500, 300).
  const GuideDecision d = DecideGuide(c.screen, 1000, 600, 50);
  EXPECT_EQ(d.kind, c.kind);
  EXPECT_NEAR(d.position.x, c.at.x, 0.01);
  EXPECT_NEAR(d.position.y, c.at.y, 0.01);
  // The angle matters only for an arrow; a marker is not turned.
  if (c.kind == GuideDecision::Kind::EdgeArrow) {
    EXPECT_NEAR(d.angleDegrees, c.angle, 0.01);
  }
}

// The marker's range includes its border: x = 950 still passes, 970 is on screen but gets an
// arrow. BelowLeft is offset (-1000, -1000) from the centre; the height limits it, 250/1000 =
// 0.25, giving (250, 50). BehindProjectedRightLow mirrors (200, -200) to (-200, 200); its expected
// values match a sideways part stretched to 1000, so 0.45 puts the arrow at (50, 390) and the
// angle near 168.7. With no offset at all, the right side is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideTable,
    ::testing::Values(GuideCase{"Centre", {500, 300, 4}, GuideDecision::Kind::Marker, {500, 300}, 0},
                      GuideCase{"JustInside", {950, 60, 4}, GuideDecision::Kind::Marker, {950, 60}, 0},
                      GuideCase{"InTheMargin", {970, 300, 4}, GuideDecision::Kind::EdgeArrow, {950, 300}, 0},
                      GuideCase{"FarRight", {3000, 300, 4}, GuideDecision::Kind::EdgeArrow, {950, 300}, 0},
                      GuideCase{"Above", {500, 2000, 4}, GuideDecision::Kind::EdgeArrow, {500, 550}, 90},
                      GuideCase{"BelowLeft", {-500, -700, 4}, GuideDecision::Kind::EdgeArrow, {250, 50}, -135},
                      // Behind: mirrored through the centre, and the arrow on a side edge.
                      GuideCase{"BehindProjectedLeft", {400, 300, -4}, GuideDecision::Kind::EdgeArrow, {950, 300}, 0},
                      GuideCase{"BehindProjectedRightLow",
                                {700, 100, -4},
                                GuideDecision::Kind::EdgeArrow,
                                {50, 300 + 200 * 450.f / 1000},
                                180 - std::atan2(200.f, 1000.f) * 57.29578f},
                      GuideCase{"StraightBehind", {500, 300, -4}, GuideDecision::Kind::EdgeArrow, {950, 300}, 0}),
    [](const ::testing::TestParamInfo<GuideCase>& i) { return std::string(i.param.name); });

// Pictures are 45 degrees apart, counted anticlockwise from the right, so each covers 22.5 degrees
// either way: 22 gives 0 and 23 gives 1. Negative angles wrap, -23 to 7, and 180 and -180 must
// agree.
TEST(GuidePictures, TheNearestOfEightDirections) {
  for (auto [angle, index] : {std::pair{0.f, 0},
                              {22.f, 0},
                              {23.f, 1},
                              {90.f, 2},
                              {180.f, 4},
                              {-180.f, 4},
                              {-90.f, 6},
                              {-135.f, 5},
                              {-22.f, 0},
                              {-23.f, 7}})
    EXPECT_EQ(ArrowPictureIndex(angle), index) << angle;
}

class GuideTest : public TargetTest {
 protected:
  void SetUp() override {
    TargetTest::SetUp();
    manager = MakeManager();
    eng::Object* video = engine.CreateObject("VideoPlayer");
    player = eng::AddVideoPlayer(*video);
    auto* adapter = video->AddComponent<VrVideoCtrlEdit>();
    adapter->playlist = {vidtest::WriteMp4(dir, "clip.mp4", 60)};
    // The guide shows nothing while the video is paused, so the clip has to be running before any
    // test frame.
    adapter->RestartVideo();
    eng::Object* canvas = engine.CreateObject("Canvas_MO");
    canvas->AddComponent<eng::Canvas>();  // 1080 x 1920: one unit a pixel
    eng::Object* holder = engine.CreateObject("PoiGuide", canvas);
    // Held inactive until marker, arrow and debug dot are assigned, as with the camera's parts.
    holder->SetActive(false);
    guide = holder->AddComponent<PointOfInterestGuide>();
    guide->wiring = Run();
    guide->marker = engine.CreateObject("marker", holder);
    guide->arrow = engine.CreateObject("arrow", holder);
    guide->arrow->AddComponent<eng::UiImage>();
    guide->debugDot = engine.CreateObject("debugTarget", holder);
    holder->SetActive(true);
    // Stands for an open point-of-interest window; without it the guide stays hidden.
    manager->isActive = true;
  }
  void At(eng::Vec3 world) { manager->setupTarget(world); }
  // Names are joined with "+", so two parts shown at once read "marker+arrow" and fail a
  // comparison with either one.
  std::string Shown() const {
    std::string s;
    for (eng::Object* o : {guide->marker.get(), guide->arrow.get(), guide->debugDot.get()})
      if (o->activeSelf()) s += (s.empty() ? "" : "+") + o->name();
    return s;
  }

  vidtest::TempDir dir;
  PointOfInterestManager* manager = nullptr;
  eng::VideoPlayer360* player = nullptr;
  PointOfInterestGuide* guide = nullptr;
};

TEST_F(GuideTest, AMarkerWhereThePointIsInView) {
  At({1, 0, 5});
  Frame();
  ASSERT_EQ(Shown(), "marker");
  // The expected place comes from the camera's own projection. It can be compared with the
  // anchored position directly because the canvas has one unit per pixel. The sphere is not turned
  // here, so local and world coordinates coincide.
  const eng::Vec3 p = camera->GetComponent<eng::Camera>()->WorldToScreenPoint({1, 0, 5});
  EXPECT_GT(p.x, kW / 2.0f);
  EXPECT_NEAR(guide->marker->transform().anchoredPosition.x, p.x, 0.01);
  EXPECT_NEAR(guide->marker->transform().anchoredPosition.y, kH / 2.0f, 0.01);
}

TEST_F(GuideTest, AnArrowAtTheEdgeTowardsAPointOutOfView) {
  At({-5, 0, 1});  // far to the left
  Frame();
  ASSERT_EQ(Shown(), "arrow");
  // Picture 4 is the one for 180 degrees, straight left, since the point is at eye height.
  EXPECT_EQ(guide->arrow->GetComponent<eng::UiImage>()->texture, "Images/poi_arrow_4.png");
  EXPECT_LT(guide->arrow->transform().anchoredPosition.x, PointOfInterestGuide::kArrowSize);
  At({0, 0, -5});  // behind
  Frame();
  EXPECT_EQ(guide->last.kind, GuideDecision::Kind::EdgeArrow);
}

TEST_F(GuideTest, NothingWhenTheWindowIsClosedOrTheGuideCannotHelp) {
  At({1, 0, 5});
  for (const char* off : {"no window", "switched off", "video paused", "viewer mode"}) {
    SCOPED_TRACE(off);
    // The marker is confirmed before each switch, which proves that the previous round was fully
    // restored and that the change below is what hides it.
    Frame();
    ASSERT_EQ(Shown(), "marker");
    const std::string why = off;
    if (why == "no window") manager->isActive = false;
    if (why == "switched off") guide->enabledByConfig = false;
    if (why == "video paused") player->Pause();
    if (why == "viewer mode") main->currentDevice = DeviceT::Cardboard;
    Frame();
    EXPECT_EQ(Shown(), "");
    manager->isActive = true;
    guide->enabledByConfig = true;
    player->Play();
    main->currentDevice = DeviceT::SmartPhone;
  }
}

TEST_F(GuideTest, InDebuggingModeOnlyTheDebugTargetShows) {
  debug->isDebugOn = true;
  // Needed by hand: SetUp built the manager with debugging off, so its mesh started hidden.
  mesh->SetEnabled(true);  // as the manager shows it when debugging is on at creation
  At({1, 0, 5});
  Frame();
  EXPECT_EQ(Shown(), "debugTarget");
  manager->isActive = false;  // the target stays where it was, and visible
  Frame();
  EXPECT_EQ(Shown(), "debugTarget");
  // Behind the camera the debug dot disappears, and no edge arrow takes its place in this mode.
  At({0, 0, -5});
  Frame();
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace aed
