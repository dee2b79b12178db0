#include "engine/gaze_caster.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gaze_reticle.h"
#include "engine/ui.h"
#include "engine/world_canvas_raycast.h"

namespace eng {

namespace {

template <class T>
bool Live(const T* c) {
  return c && c->enabled() && !c->IsPendingDestroy();
}

// What the gaze ray meets on a canvas: the same as a tap (images and labels
// that are raycast targets), and the gaze targets themselves.
bool IsGazeRayTarget(const Object& o) {
  if (const auto* img = o.GetComponent<UiImage>(); Live(img) && img->raycastTarget) return true;
  if (const auto* label = o.GetComponent<RichTextLabel>(); Live(label) && label->raycastTarget) return true;
  return Live(o.GetComponent<GazeTarget>());
}

// The gaze target the topmost object belongs to, when it can take the gaze.
Object* PickGazeable(Object& topmost) {
  GazeTarget* t = GazeTargetFor(topmost);
  return t && t->IsGazeable() ? &t->object() : nullptr;
}

// A gaze ray against the world canvases: the target it picks and what it is
// seen to hit.
GazeHit CastAlong(const Engine& engine, Vec3 origin, Vec3 direction, float maxDistance) {
  const WorldCanvasRay ray =
      RaycastWorldCanvases(engine, origin, direction, maxDistance, &IsGazeRayTarget, &PickGazeable);
  GazeHit hit;
  if (ray.picked) {
    hit.target = ray.picked.object->GetComponent<GazeTarget>();
    hit.point = ray.picked.point;
  }
  hit.surface = ray.surface;
  return hit;
}

Object* LiveMainCamera(const Engine& engine) {
  Object* cam = FindMainCamera(engine);
  return cam && cam->activeInHierarchy() && !cam->IsPendingDestroy() ? cam : nullptr;
}

}  // namespace

void ScriptedGaze::RestOn(Object* object) {
  object_ = object;
  still_.reset();
  ++moves_;
}

void ScriptedGaze::HoldStill(Vec3 direction) {
  object_.reset();
  still_ = Normalized(direction);
  ++moves_;
}

GazeHit ScriptedGaze::Hit(float maxDistance) const {
  if (still_) {
    const Object* cam = LiveMainCamera(engine());
    if (!cam) return {};
    const Transform& t = cam->transform();
    return CastAlong(engine(), t.position(), t.rotation() * *still_, maxDistance);
  }
  GazeHit hit;
  Object* o = object_.get();
  if (!o || o->IsPendingDestroy()) return hit;
  GazeTarget* t = GazeTargetFor(*o);
  if (!t || !t->IsGazeable()) return hit;
  hit.target = t;
  hit.point = WorldPointOnRect(*o, {0.5f, 0.5f}).value_or(o->transform().position());
  hit.surface = hit.point;
  return hit;
}

void GazeCaster::Awake() {
  reticle_ = GetComponent<GazeReticle>();
  if (!reticle_) reticle_ = GazeReticle::Find(engine());
  if (!script_) Follow(engine().FindComponent<ScriptedGaze>());
}

void GazeCaster::Start() {
  if (!reticle_) reticle_ = GazeReticle::Find(engine());
}

void GazeCaster::Follow(ScriptedGaze* script) {
  if (script != script_.get() && script) scriptMoves_ = script->Moves();
  script_ = script;
}

std::optional<GazeCaster::Ray> GazeCaster::CameraRay() {
  Object* cam = camera_.get();
  if (!cam || !cam->activeInHierarchy() || cam->IsPendingDestroy()) camera_ = cam = FindMainCamera(engine());
  if (!cam) return std::nullopt;
  const Transform& t = cam->transform();
  return Ray{t.position(), t.Forward()};
}

GazeHit GazeCaster::Cast(const Ray& ray) const { return CastAlong(engine(), ray.origin, ray.direction, maxDistance); }

GazeHit GazeCaster::Sample() {
  if (ScriptedGaze* s = script_.get()) return s->Hit(maxDistance);
  const std::optional<Ray> ray = CameraRay();
  return ray ? Cast(*ray) : GazeHit{};
}

bool GazeCaster::MovedOnto(const GazeHit& hit) const {
  if (const ScriptedGaze* s = script_.get()) return s->Moves() != scriptMoves_;
  return lastRay_ && Cast(*lastRay_).target != hit.target;
}

void GazeCaster::Apply(const GazeHit& hit, bool moved) {
  if (GazeReticle* r = reticle_.get()) r->SetHitPoint(hit.surface);
  GazeTarget* previous = current_.get();
  if (hit.target == previous) {
    if (!previous) return;
    if (held_ && moved) {  // the script looks at it anew
      held_ = false;
      previous->RaiseOver(hit.point);
    } else if (!held_) {
      previous->MoveGaze(hit.point);
    }
    return;
  }
  const bool previousHeard = previous && !held_;
  current_ = hit.target;
  held_ = hit.target && !moved;
  if (previousHeard) previous->RaiseOut();
  // An out handler may have changed what can be gazed at; over goes to the
  // target found all the same, as the next frame looks again.
  if (GazeTarget* next = current_.get(); next && !held_) next->RaiseOver(hit.point);
}

void GazeCaster::Look() {
  const GazeHit hit = Sample();
  // Only a script can look anew at the target it is held on; a head must leave it.
  const bool moved = (hit.target != current_.get() || (held_ && script_)) && MovedOnto(hit);
  if (const ScriptedGaze* s = script_.get()) scriptMoves_ = s->Moves();
  Apply(hit, moved);
  lastRay_ = script_ ? std::nullopt : CameraRay();
}

void GazeCaster::Refresh() { Look(); }

void GazeCaster::LateUpdate() {
  Look();
  if (triggerPressed && triggerPressed())
    if (GazeTarget* t = current_.get()) t->RaiseClick();
}

void GazeCaster::OnDisable() {
  if (GazeReticle* r = reticle_.get()) r->SetHitPoint(std::nullopt);
  GazeTarget* previous = current_.get();
  const bool heard = previous && !held_;
  current_.reset();
  held_ = false;
  lastRay_.reset();
  if (heard) previous->RaiseOut();
}

}  // namespace eng
