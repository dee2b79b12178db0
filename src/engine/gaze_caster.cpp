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

}  // namespace

GazeHit ScriptedGaze::Hit() const {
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
  if (!script_) script_ = engine().FindComponent<ScriptedGaze>();
}

void GazeCaster::Start() {
  if (!reticle_) reticle_ = GazeReticle::Find(engine());
}

GazeHit GazeCaster::CastFromCamera() {
  Object* cam = camera_.get();
  if (!cam || !cam->activeInHierarchy() || cam->IsPendingDestroy()) camera_ = cam = FindMainCamera(engine());
  if (!cam) return {};
  const Transform& t = cam->transform();
  const WorldCanvasRay ray =
      RaycastWorldCanvases(engine(), t.position(), t.Forward(), maxDistance, &IsGazeRayTarget, &PickGazeable);
  GazeHit hit;
  if (ray.picked) {
    hit.target = ray.picked.object->GetComponent<GazeTarget>();
    hit.point = ray.picked.point;
  }
  hit.surface = ray.surface;
  return hit;
}

GazeHit GazeCaster::Sample() {
  if (ScriptedGaze* s = script_.get()) return s->Hit();
  return CastFromCamera();
}

void GazeCaster::Apply(const GazeHit& hit) {
  if (GazeReticle* r = reticle_.get()) r->SetHitPoint(hit.surface);
  GazeTarget* previous = current_.get();
  if (hit.target == previous) {
    if (previous) previous->MoveGaze(hit.point);
    return;
  }
  current_ = hit.target;
  if (previous) previous->RaiseOut();
  // An out handler may have changed what can be gazed at; over goes to the
  // target found all the same, as the next frame looks again.
  if (GazeTarget* next = current_.get()) next->RaiseOver(hit.point);
}

void GazeCaster::Refresh() { Apply(Sample()); }

void GazeCaster::LateUpdate() {
  Apply(Sample());
  if (triggerPressed && triggerPressed())
    if (GazeTarget* t = current_.get()) t->RaiseClick();
}

void GazeCaster::OnDisable() {
  if (GazeReticle* r = reticle_.get()) r->SetHitPoint(std::nullopt);
  GazeTarget* previous = current_.get();
  current_.reset();
  if (previous) previous->RaiseOut();
}

}  // namespace eng
