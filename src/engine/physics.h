#pragma once
#include <limits>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Engine;

// A box that rays can hit: `size` around `center`, in its object's local space
// (the object's rotation and scale apply).
class BoxCollider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
};

struct RaycastHit {
  Object* object = nullptr;  // the collider's object
  float distance = 0;
  Vec3 point{};
};

class Physics {
 public:
  // The nearest enabled collider of an active object that the ray meets
  // within maxDistance; a ray that starts inside a box hits it at distance 0.
  static bool Raycast(const Engine& engine, const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
};

// Where a ray enters one box (in the box's space): the distance, or a
// negative value when it misses.
float RayBoxDistance(const Ray& ray, const BoxCollider& box);

}  // namespace eng
