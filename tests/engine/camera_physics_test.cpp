// Covers src/engine/camera.cpp, src/engine/engine.cpp, src/engine/physics.cpp, src/engine/ui_input.cpp.
// Camera projections and ray casts, without a GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui_input.h"

namespace eng {
namespace {

constexpr int kW = 1600, kH = 900;
// Half the field of view. No test here sets the camera's angle, so the expected pixels rely on 60
// degrees being its default.
const float kTanHalf = std::tan(30 * 3.14159265f / 180);  // 60 degrees vertical

// One point and where it must appear. The name becomes the suffix of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct ProjectionCase {
  const char* name;
  // An offset from the camera along the world's axes, not a position: the test adds the camera's
  // own place to it.
  Vec3 world;
  Vec3 screen;  // x, y from the bottom left; depth
};

class ProjectionTable : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionTable, MatchesThePerspectiveOfTheWindow) {
  Engine engine;
  Object* o = engine.CreateObject("cam");
  // Turned to look along +x: world +x is ahead, world -z is to the right.
  o->transform().localRotation = Quat::AngleAxis(90, {0, 1, 0});
  // Away from the origin, so that a projection that forgot the camera's position would miss the
  // expected pixels.
  o->transform().localPosition = {1, 2, 3};
  Camera* cam = o->AddComponent<Camera>();
  const ProjectionCase& c = GetParam();
  const Vec3 p = cam->WorldToScreenPoint(Vec3{1, 2, 3} + c.world, kW, kH);
  EXPECT_NEAR(p.x, c.screen.x, 0.05);
  EXPECT_NEAR(p.y, c.screen.y, 0.05);
  EXPECT_NEAR(p.z, c.screen.z, 1e-4);
}

// HalfwayLeft, traced: at depth 2 the half width of the view is 2 * tan(30) * 16/9 and the offset
// is half of that, to the left, so x = 800 - 400 = 400. BehindRight is half the half width to the
// right, but dividing by the negative depth -5 turns the sign round, which also gives 400. The
// products start with a float, so kW / kH is never an integer division.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectionTable,
                         ::testing::Values(ProjectionCase{"Ahead", {5, 0, 0}, {800, 450, 5}},
                                           // At the top edge: tan(30) of the distance up.
                                           ProjectionCase{"TopEdge", {5, 5 * kTanHalf, 0}, {800, 900, 5}},
                                           ProjectionCase{"RightEdge", {5, 0, -5 * kTanHalf* kW / kH}, {1600, 450, 5}},
                                           ProjectionCase{"HalfwayLeft", {2, 0, 1 * kTanHalf* kW / kH}, {400, 450, 2}},
                                           // Behind and to the right comes out mirrored, on the left.
                                           ProjectionCase{
                                               "BehindRight", {-5, 0, -5 * kTanHalf* kW / kH / 2}, {400, 450, -5}}),
                         [](const ::testing::TestParamInfo<ProjectionCase>& i) { return std::string(i.param.name); });

TEST(CameraTest, ViewportRaysLeaveThroughTheMatchingScreenPoints) {
  Engine engine;
  Object* o = engine.CreateObject("cam");
  o->transform().localRotation = Quat::Euler(-20, 35, 0);
  Camera* cam = o->AddComponent<Camera>();
  // The cast keeps the aspect at 1.78; in integers 1600 / 900 would be 1.
  const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f}, float(kW) / kH);
  EXPECT_NEAR(Dot(centre.direction, o->transform().Forward()), 1, 1e-5);
  for (Vec2 v : {Vec2{0, 0}, Vec2{1, 1}, Vec2{0.25f, 0.8f}}) {
    const Ray r = cam->ViewportPointToRay(v, float(kW) / kH);
    EXPECT_NEAR(r.direction.Length(), 1, 1e-5);
    // The way back: a point anywhere along the ray must project onto the pixel it left through, so
    // the distance 7 is arbitrary. For {0.25, 0.8} that pixel is (400, 720).
    const Vec3 p = cam->WorldToScreenPoint(r.origin + r.direction * 7, kW, kH);
    EXPECT_NEAR(p.x, v.x * kW, 0.05);
    EXPECT_NEAR(p.y, v.y * kH, 0.05);
  }
}

TEST(CameraTest, MainIsTheActiveTaggedCamera) {
  Engine engine;
  Object* off = engine.CreateObject("off");
  off->tag = "MainCamera";
  off->AddComponent<Camera>();
  off->SetActive(false);
  Object* plain = engine.CreateObject("plain");
  plain->AddComponent<Camera>();
  // One camera has the tag but is inactive, the other is active but has no tag. Neither will do,
  // and the result is null rather than a fallback.
  EXPECT_EQ(Camera::main(engine), nullptr);
  Object* on = engine.CreateObject("on", plain);
  on->tag = "MainCamera";
  Camera* c = on->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(engine), c);
}

TEST(RotationTest, LookRotationAndSlerp) {
  // The directions include one that isn't of unit length and one straight up, where forward and
  // the up axis coincide and give no sideways axis.
  for (Vec3 f : {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0, -2}, Vec3{1, 1, -1}, Vec3{0, 1, 0}}) {
    const Quat q = LookRotation(f);
    const Vec3 got = q * Vec3{0, 0, 1};
    EXPECT_NEAR(Dot(got, Normalized(f)), 1, 1e-5) << f.x << "," << f.y << "," << f.z;
    // A level right-hand axis means no roll. Looking straight up leaves the roll undefined, so {0,
    // 1, 0} is left out: 1 is not below 0.99.
    if (std::fabs(f.y) < f.Length() * 0.99f) {
      EXPECT_NEAR((q * Vec3{1, 0, 0}).y, 0, 1e-5);  // no roll
    }
  }
  // A zero direction has no heading; it must give the identity, not a division by zero length.
  EXPECT_FLOAT_EQ(LookRotation({}).w, 1);
  const Quat a = Quat::AngleAxis(10, {0, 1, 0}), b = Quat::AngleAxis(70, {0, 1, 0});
  const Vec3 halfway = Slerp(a, b, 0.5f) * Vec3{0, 0, 1};
  // atan2(x, z) reads the turn about y back from the forward vector: halfway between 10 and 70
  // degrees is 40.
  EXPECT_NEAR(std::atan2(halfway.x, halfway.z) * 180 / 3.14159265f, 40, 1e-3);
  const Vec3 end = Slerp(a, b, 1) * Vec3{0, 0, 1};
  EXPECT_NEAR(std::atan2(end.x, end.z) * 180 / 3.14159265f, 70, 1e-3);
  // The shorter way round, whatever the sign of the quaternion.
  const Quat negated{-b.x, -b.y, -b.z, -b.w};
  // q and -q are the same rotation, but blending towards the negated one without flipping its sign
  // would go the long way round and end at -140 degrees instead of 40.
  const Vec3 shorter = Slerp(a, negated, 0.5f) * Vec3{0, 0, 1};
  EXPECT_NEAR(std::atan2(shorter.x, shorter.z) * 180 / 3.14159265f, 40, 1e-3);
}

class RaycastTest : public ::testing::Test {
 protected:
  // The size is the collider's own, before the object's scale is applied to it.
  Object* Box(const std::string& name, Vec3 at, Vec3 size, Quat turn = {}, Vec3 scale = {1, 1, 1}) {
    Object* o = engine.CreateObject(name);
    o->transform().localPosition = at;
    o->transform().localRotation = turn;
    o->transform().localScale = scale;
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // Gives the name of the object hit, or an empty string for a miss. A miss leaves last as it was,
  // so read it only after a hit.
  std::string Hit(Ray ray, float maxDistance = 1e9f) {
    RaycastHit hit;
    if (!Physics::Raycast(engine, ray, hit, maxDistance)) return "";
    last = hit;
    return hit.object->name();
  }
  Engine engine;
  RaycastHit last;
};

TEST_F(RaycastTest, TheNearestActiveColliderAlongTheRay) {
  Box("far", {0, 0, 10}, {2, 2, 2});
  Object* nearBox = Box("near", {0, 0, 5}, {2, 2, 2});
  const Ray ahead{{0, 0, 0}, {0, 0, 1}};
  EXPECT_EQ(Hit(ahead), "near");
  // The box is centred at 5 and 2 deep, so its front face is at 4. A limit of 3.5 therefore ends
  // short of it.
  EXPECT_NEAR(last.distance, 4, 1e-5);
  EXPECT_NEAR(last.point.z, 4, 1e-5);
  EXPECT_EQ(Hit(ahead, 3.5f), "");
  nearBox->SetActive(false);
  EXPECT_EQ(Hit(ahead), "far");
  // Active again before its collider is disabled, so that the next check depends on the collider
  // alone.
  nearBox->SetActive(true);
  nearBox->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(Hit(ahead), "far");
  EXPECT_EQ(Hit({{0, 0, 0}, {0, 0, -1}}), "");  // nothing behind
  EXPECT_EQ(Hit({{0, 3, 0}, {0, 0, 1}}), "");   // passes above
}

TEST_F(RaycastTest, TurnedScaledAndStartingInside) {
  // A thin plate turned 90 degrees about y stands across the x axis, and its
  // scale makes it 4 wide.
  Box("plate", {5, 0, 0}, {1, 1, 0.1f}, Quat::AngleAxis(90, {0, 1, 0}), {4, 1, 1});
  EXPECT_EQ(Hit({{0, 0, 0}, {1, 0, 0}}), "plate");
  // The turn lays the plate's thickness of 0.1 along x, so its face is at 5 - 0.05 = 4.95. Its
  // scaled width of 4 lies along z and reaches 2 to each side: 1.5 hits, 2.5 misses.
  EXPECT_NEAR(last.distance, 4.95f, 1e-4);
  EXPECT_EQ(Hit({{0, 0, 1.5f}, {1, 0, 0}}), "plate");  // within its width of 4
  EXPECT_EQ(Hit({{0, 0, 2.5f}, {1, 0, 0}}), "");
  // This box surrounds the origin. A ray that starts inside hits at once, at distance 0, not at
  // the wall 10 away. It points up to keep clear of the plate.
  Box("room", {0, 0, 0}, {20, 20, 20});
  EXPECT_EQ(Hit({{0, 0, 0}, {0, 1, 0}}), "room");
  EXPECT_FLOAT_EQ(last.distance, 0);
}

TEST(HierarchyTest, FirstSiblingIsVisitedFirst) {
  Engine engine;
  Object* parent = engine.CreateObject("p");
  engine.CreateObject("a", parent);
  engine.CreateObject("b", parent);
  Object* c = engine.CreateObject("c", parent);
  // Only the moved child changes its place; a and b keep their order behind it.
  c->SetAsFirstSibling();
  std::string order;
  for (size_t i = 0; i < parent->ChildCount(); ++i) order += parent->Child(i)->name();
  EXPECT_EQ(order, "cab");
}

TEST(KeyInputTest, AKeyIsDownForTheFrameItWasPressed) {
  // The key state is static and outlives a test, so it is cleared before the first check.
  Input::Reset();
  EXPECT_FALSE(Input::GetKeyDown(Key::F5));
  Input::PressKey(Key::F5);
  EXPECT_TRUE(Input::GetKeyDown(Key::F5));
  EXPECT_FALSE(Input::GetKeyDown(Key::F6));
  // The end of the frame is what releases the key; no separate release is sent.
  Input::EndFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::F5));
  Input::PressKey(Key::Count);  // not a key: ignored
  EXPECT_FALSE(Input::GetKeyDown(Key::Count));
}

}  // namespace
}  // namespace eng
