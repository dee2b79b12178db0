#include "platform/gl/reticle_sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gaze_reticle.h"
#include "platform/gl/scene_camera.h"

namespace plat {

namespace {

constexpr int kSize = 64;
// Half sizes as the tangent of the angle they cover.
constexpr float kDotRadius = 0.008f, kRingRadius = 0.03f;
constexpr float kRestingDepth = 5;  // metres ahead, where the scenes put the world canvas
constexpr eng::Color kTrack{1, 1, 1, 0.35f}, kFilled{1, 1, 1, 1};

// How much of a pixel at distance d lies inside [inner, outer] (pixels).
float Coverage(float d, float inner, float outer) {
  const float outside = inner > 0 ? std::min(d - inner, outer - d) : outer - d;
  return std::clamp(outside + 0.5f, 0.0f, 1.0f);
}

// A white disc (inner 0) or ring between the fractions inner..outer of the
// texture's half, with a thin dark rim so that it shows on white too.
std::vector<unsigned char> Annulus(float inner, float outer) {
  std::vector<unsigned char> px(size_t(kSize) * kSize * 4);
  constexpr float kRim = 2.5f;
  const float half = kSize * 0.5f, radius = half - kRim;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half);
      const float white = Coverage(d, inner * radius, outer * radius);
      const float rim = Coverage(d, inner > 0 ? inner * radius - kRim : 0, outer * radius + kRim);
      const float alpha = std::max(white, rim * 0.6f);
      unsigned char* p = &px[(size_t(y) * kSize + size_t(x)) * 4];
      p[0] = p[1] = p[2] = (unsigned char)std::lround(alpha > 0 ? white / alpha * 255 : 0);
      p[3] = (unsigned char)std::lround(alpha * 255);
    }
  return px;
}

}  // namespace

bool SceneReticle(const eng::Engine& engine, ReticleView& view) {
  const eng::GazeReticle* reticle = eng::GazeReticle::Find(engine);
  if (!reticle || !reticle->isActiveAndEnabled()) return false;
  const CameraPose head = CameraPoseOf(engine);
  view.point = reticle->HitPoint().value_or(head.position + head.rotation * eng::Vec3{0, 0, kRestingDepth});
  view.radialActive = reticle->IsRadialActive();
  view.fill = reticle->FillAmount();
  return true;
}

bool ReticleSprite::Init() {
  dot_.Upload(kSize, kSize, Annulus(0, 1).data());
  ring_.Upload(kSize, kSize, Annulus(0.72f, 1).data());
  return dot_.valid() && ring_.valid();
}

void ReticleSprite::Shutdown() {
  dot_.Release();
  ring_.Release();
}

void ReticleSprite::Draw(QuadBatch& batch, const glm::mat4& viewProjection, eng::Vec3 head, eng::Quat rotation,
                         const ReticleView& reticle) const {
  const float distance = (reticle.point - head).Length();
  if (!(distance > 0)) return;
  batch.Begin(viewProjection * ModelMatrix(reticle.point, rotation, {distance, distance, distance}));
  const float d = kDotRadius, r = kRingRadius;
  batch.Quad(dot_.id(), {-d, -d, d, d}, {0, 0, 1, 1}, kFilled);
  if (reticle.radialActive) {
    batch.Quad(ring_.id(), {-r, -r, r, r}, {0, 0, 1, 1}, kTrack);
    const float fill = std::clamp(reticle.fill, 0.0f, 1.0f);
    if (fill > 0) batch.Quad(ring_.id(), {-r, -r, r, r}, {0, 0, 1, 1}, kFilled, fill);
  }
  batch.Flush();
}

}  // namespace plat
