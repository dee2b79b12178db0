#pragma once
#include <optional>

#include "engine/engine.h"
#include "engine/math.h"

namespace eng {

// Which objects a ray can meet on a canvas (an image that is a raycast
// target, a control), and, from the topmost one met, the object that takes
// the ray (the control it belongs to), or null when none takes it there.
using RayTargetTest = bool (*)(const Object& object);
using RayTargetPick = Object* (*)(Object& topmost);

struct WorldCanvasHit {
  Object* object = nullptr;  // what took the ray, or null
  Vec3 point{};              // where it met it, in the scene
  float distance = 0;        // from the ray's origin
  explicit operator bool() const { return object != nullptr; }
};

struct WorldCanvasRay {
  // On the nearest canvas whose topmost target under the ray takes it.
  WorldCanvasHit picked;
  // The nearest point where the ray meets any target at all (a panel, a
  // control), whether or not that one takes it: what the ray is seen to hit.
  std::optional<Vec3> surface;
};

// Casts a ray (unit direction) against the active world canvases within
// maxDistance. On each canvas plane it crosses, the topmost object under the
// crossing point that passes `test` (inside no group that turns raycasts off,
// inside its scroll viewport) is handed to `pick` (none: the object itself).
// A canvas where nothing is picked hides nothing behind it. Allocates nothing.
WorldCanvasRay RaycastWorldCanvases(const Engine& engine, Vec3 origin, Vec3 direction, float maxDistance,
                                    RayTargetTest test, RayTargetPick pick = nullptr);

// The scene point at a place of an object's rect on a world canvas
// (normalized: (0,0) its bottom left corner, (1,1) its top right); nothing
// when the object is not on a world canvas.
std::optional<Vec3> WorldPointOnRect(const Object& object, Vec2 normalized);

}  // namespace eng
