/*
 * Converts between world points, screen pixels and viewport rays with one perspective model, and
 * finds the camera the scene is seen through. ProjectToScreen and ViewportPointToRay apply the
 * same scaling in opposite directions, so a change to one needs the matching change in the other.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/device.h"
#include "engine/engine.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Depth used for points in the camera's own plane, so they project far out
// instead of dividing by zero.
constexpr float kMinDepth = 1e-6f;

// Half the angle, from degrees to radians, in one step: a field of view of 90 gives tan(45°) = 1.
float TanHalf(float fieldOfView) { return std::tan(fieldOfView * kPi / 360.0f); }

Object* TaggedMain(const Object& o) {
  // An inactive or dying object rules out its whole subtree, tagged children included.
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return nullptr;
  if (o.tag == "MainCamera") return const_cast<Object*>(&o);
  for (size_t i = 0; i < o.ChildCount(); ++i)
    if (Object* found = TaggedMain(*o.Child(i))) return found;
  return nullptr;
}

}  // namespace

Vec3 ProjectToScreen(Vec3 position, Quat rotation, float fieldOfView, Vec3 world, int width, int height) {
  const Vec3 local = rotation.Inverse() * (world - position);
  float depth = local.z;
  if (std::fabs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
  const float tanHalf = TanHalf(fieldOfView);
  const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
  // With a field of view of 90 on a 200 x 100 screen, the local point (2, 0, 2) gives ndcX = 2 /
  // (2 * 1 * 2) = 0.5, hence x = 150 and y = 50.
  const float ndcX = local.x / (depth * tanHalf * aspect);
  const float ndcY = local.y / (depth * tanHalf);
  return {(ndcX + 1) * 0.5f * float(width), (ndcY + 1) * 0.5f * float(height), local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int width, int height) const {
  return ProjectToScreen(transform().position(), transform().rotation(), fieldOfView, world, width, height);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Device& d = engine().device();
  return WorldToScreenPoint(world, d.ScreenWidth(), d.ScreenHeight());
}

Ray Camera::ViewportPointToRay(Vec2 viewport, float aspect) const {
  const float tanHalf = TanHalf(fieldOfView);
  // A point on the plane one unit ahead: the viewport's centre (0.5, 0.5) gives (0, 0, 1),
  // straight forward.
  const Vec3 local{(2 * viewport.x - 1) * tanHalf * (aspect > 0 ? aspect : 1.0f), (2 * viewport.y - 1) * tanHalf, 1};
  return {transform().position(), Normalized(transform().rotation() * local)};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Device& d = engine().device();
  return ViewportPointToRay(viewport, d.ScreenHeight() > 0 ? float(d.ScreenWidth()) / float(d.ScreenHeight()) : 1.0f);
}

Object* FindMainCamera(const Engine& engine) {
  for (size_t i = 0; i < engine.RootCount(); ++i)
    if (Object* found = TaggedMain(*engine.Root(i))) return found;
  return nullptr;
}

Camera* Camera::main(const Engine& engine) {
  Object* o = FindMainCamera(engine);
  Camera* c = o ? o->GetComponent<Camera>() : nullptr;
  // There is no fallback: if the first tagged object has no enabled Camera, later tagged ones are
  // not tried.
  return c && c->enabled() ? c : nullptr;
}

}  // namespace eng
