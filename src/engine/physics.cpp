/*
 * Casts a ray against the box colliders in the scene and reports the nearest hit. Each root's tree
 * is walked depth first, and every usable box is tested in its own space, where its sides line up
 * with the axes. The best hit so far is passed along the walk.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

namespace {

float Component3(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void CastAt(const Object& o, const Ray& ray, float maxDistance, RaycastHit& best, bool& found) {
  // Returning here skips the whole subtree.
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const auto* box = dynamic_cast<const BoxCollider*>(o.ComponentAt(i));
    if (!box || !box->enabled() || box->IsPendingDestroy()) continue;
    const float distance = RayBoxDistance(ray, *box);
    // On equal distances the box found first stays.
    if (distance < 0 || distance > maxDistance || (found && distance >= best.distance)) continue;
    found = true;
    best.object = const_cast<Object*>(&o);
    best.distance = distance;
    best.point = ray.origin + ray.direction * distance;
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) CastAt(*o.Child(i), ray, maxDistance, best, found);
}

}  // namespace

float RayBoxDistance(const Ray& ray, const BoxCollider& box) {
  const Transform& t = box.transform();
  const Quat inverse = t.rotation().Inverse();
  const Vec3 scale = t.lossyScale();
  // A flattened box cannot be hit, and its scale has no inverse.
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) return -1;
  const Vec3 invScale{1 / scale.x, 1 / scale.y, 1 / scale.z};
  // The ray in the box's space; distances along it stay world distances.
  const Vec3 origin = (inverse * (ray.origin - t.position())) * invScale - box.center;
  const Vec3 direction = (inverse * ray.direction) * invScale;
  const Vec3 half = box.size * 0.5f;
  // Starting at 0 leaves out what lies behind the origin; a ray that starts inside the box gives
  // 0.
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = Component3(origin, axis), d = Component3(direction, axis), h = std::fabs(Component3(half, axis));
    // Parallel to this pair of sides: it hits only if it already runs between them, and dividing
    // by d is avoided.
    if (std::fabs(d) < 1e-12f) {
      if (o < -h || o > h) return -1;
      continue;
    }
    // Distances to the two sides: from -5 along +1 with half size 1, a is 4 and b is 6.
    float a = (-h - o) / d, b = (h - o) / d;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return -1;
  }
  return enter;
}

bool Physics::Raycast(const Engine& engine, const Ray& ray, RaycastHit& hit, float maxDistance) {
  bool found = false;
  RaycastHit best;
  for (size_t i = 0; i < engine.RootCount(); ++i) CastAt(*engine.Root(i), ray, maxDistance, best, found);
  // On a miss the caller's hit is left as it was.
  if (found) hit = best;
  return found;
}

}  // namespace eng
