/*
 * Holds the movable target and publishes itself through the static reference that the guide reads.
 * Awake must have run before others can find it there.
 */
#include "experience/point_of_interest_manager.h"

#include "base/debug_manager.h"
#include "engine/debug_label.h"
#include "engine/mesh_renderer.h"

namespace aed {

namespace {
void Hide(const eng::Ref<eng::Object>& o) {
  if (o) o->SetActive(false);
}
}  // namespace

eng::Ref<PointOfInterestManager> PointOfInterestManager::i;

void DrawPointDebugLabel(const std::string& text, bool debugging) {
  if (debugging) eng::DebugLabel(10, 10, 100, 20, text);
}

void PointOfInterestManager::setupTarget(std::array<float, 3> pos) { setupTarget(eng::Vec3{pos[0], pos[1], pos[2]}); }

// The position is local to the target's parent; without a target the call does nothing.
void PointOfInterestManager::setupTarget(eng::Vec3 pos) {
  if (target) target->transform().localPosition = pos;
}

void PointOfInterestManager::Awake() {
  i = this;
  if (img) img->object().SetActive(false);
  mainCamera = GetComponent<eng::Camera>();
  Hide(arrow_Right);
  Hide(arrow_Left);
  Hide(arrowTop);
  Hide(arrowBottom);
  if (img) img->SetEnabled(false);
  // Only the renderer is switched, not the object: the target's transform still serves the guide
  // when nothing is drawn.
  if (target)
    if (auto* mesh = target->GetComponent<eng::MeshRenderer>()) mesh->SetEnabled(Debugging());
}

void PointOfInterestManager::OnGUI() { DrawPointDebugLabel(d, Debugging()); }

}  // namespace aed
