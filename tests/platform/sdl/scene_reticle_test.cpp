// Covers src/platform/gl/reticle_sprite.cpp.
// What the stereo view draws of the scene's gaze reticle, without a window.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/gaze_reticle.h"
#include "platform/gl/reticle_sprite.h"

namespace {

TEST(SceneReticle, AtTheHitPointOrRestingAheadAndOnlyWhileActive) {
  eng::Engine e;
  plat::ReticleView view;
  EXPECT_FALSE(plat::SceneReticle(e, view));  // no reticle in the scene

  eng::Object* camera = e.CreateObject("Camera");
  camera->tag = "MainCamera";
  camera->transform().localPosition = {0, 1, 0};
  camera->transform().localRotation = eng::Quat::AngleAxis(90, {0, 1, 0});  // looking along +x
  eng::Object* o = e.CreateObject("GazeReticle");
  auto* reticle = o->AddComponent<eng::GazeReticle>();
  e.Tick(0.02f);

  ASSERT_TRUE(plat::SceneReticle(e, view));
  EXPECT_NEAR(view.point.x, 5, 1e-4);  // meeting nothing: ahead, at the world canvas's distance
  EXPECT_NEAR(view.point.y, 1, 1e-4);
  EXPECT_NEAR(view.point.z, 0, 1e-4);
  EXPECT_FALSE(view.radialActive);

  reticle->SetHitPoint(eng::Vec3{2, 1.5f, 0.5f});
  ASSERT_TRUE(plat::SceneReticle(e, view));
  EXPECT_EQ(view.point, (eng::Vec3{2, 1.5f, 0.5f}));

  o->SetActive(false);
  EXPECT_FALSE(plat::SceneReticle(e, view));
}

}  // namespace
