#pragma once
#include <glm/mat4x4.hpp>

#include "engine/engine.h"
#include "engine/math.h"
#include "platform/gl/gl_texture.h"
#include "platform/gl/quad_batch.h"

namespace plat {

// What the viewer's reticle shows this frame: a dot at `point` (in the
// scene), and around it, while the radial is active, a ring filled `fill`
// of a turn clockwise from the top.
struct ReticleView {
  eng::Vec3 point;
  bool radialActive = false;
  float fill = 0;
};

// The scene's gaze reticle, when it is there and active: where the gaze
// meets a control, or straight ahead at the world canvas's usual distance
// when it meets nothing, with its radial.
bool SceneReticle(const eng::Engine& engine, ReticleView& view);

// Draws the reticle in the scene, facing the viewer and of the same size
// to the eye at any depth, so that each eye sees it where the gaze meets
// what it hits.
class ReticleSprite {
 public:
  bool Init();
  void Shutdown();
  // viewProjection: the eye's; head: the point between the eyes and its
  // rotation (the reticle faces it).
  void Draw(QuadBatch& batch, const glm::mat4& viewProjection, eng::Vec3 head, eng::Quat rotation,
            const ReticleView& reticle) const;

 private:
  GlTexture dot_, ring_;
};

}  // namespace plat
