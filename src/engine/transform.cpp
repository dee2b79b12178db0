/*
 * Derives world position, rotation and scale by walking up the parents on each call, with nothing
 * cached. The setters convert a world value back into the parent's space.
 */
#include "engine/transform.h"

#include "engine/object.h"

namespace eng {

Transform* Transform::parent() const {
  Object* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  Vec3 pos = localPosition;
  // Each ancestor scales, then rotates, then translates: local x = 1 under an unrotated parent at
  // x = 5 with scale 2 gives 7.
  for (const Transform* p = parent(); p; p = p->parent())
    pos = p->localRotation * (p->localScale * pos) + p->localPosition;
  return pos;
}

Quat Transform::rotation() const {
  Quat q = localRotation;
  for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent(); p; p = p->parent()) s = s * p->localScale;
  return s;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  Vec3 rel = p->rotation().Inverse() * (world - p->position());
  Vec3 s = p->lossyScale();
  // An axis with zero scale can't be divided back, so its local coordinate becomes 0.
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  localRotation = p ? p->rotation().Inverse() * world : world;
}

}  // namespace eng
