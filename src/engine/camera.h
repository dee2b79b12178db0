#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Engine;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
};

// A perspective camera on its object: it looks along the transform's
// Forward() with Up() up. The window draws the scene through the first active
// object tagged "MainCamera" with the same vertical field of view.
class Camera : public Component {
 public:
  static constexpr float kDefaultFieldOfView = 60;  // vertical, degrees

  float fieldOfView = kDefaultFieldOfView;

  // A world point to screen pixels of a width x height screen: x from the
  // left, y from the bottom, z the distance in front of the camera (negative
  // behind it, where x and y come out mirrored through the centre).
  Vec3 WorldToScreenPoint(Vec3 world, int width, int height) const;
  // The same on the engine's device screen.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the camera through a viewport point ((0,0) bottom left,
  // (1,1) top right) of a screen with that aspect (width / height).
  Ray ViewportPointToRay(Vec2 viewport, float aspect) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  // The camera on FindMainCamera's object, or null (none, or disabled).
  static Camera* main(const Engine& engine);
};

// The first active object tagged "MainCamera" that is not being destroyed,
// depth first in creation order, or null: the object the window draws the
// scene through, with or without a Camera on it.
Object* FindMainCamera(const Engine& engine);

// World to screen for a camera at `position` turned by `rotation` (see
// Camera::WorldToScreenPoint).
Vec3 ProjectToScreen(Vec3 position, Quat rotation, float fieldOfView, Vec3 world, int width, int height);

}  // namespace eng
