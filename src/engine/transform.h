#pragma once
#include "engine/math.h"

namespace eng {

class Object;

// Position, rotation and scale relative to the parent, plus the rect an object
// takes on a canvas (anchors and pivot in the parent's rect, size in pixels).
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);

  Vec3 Forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 Up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 Right() const { return rotation() * Vec3{1, 0, 0}; }

  Transform* parent() const;
  Object& object() const { return owner_; }

 private:
  Object& owner_;
};

}  // namespace eng
