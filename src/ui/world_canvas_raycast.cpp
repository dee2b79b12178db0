/*
 * Supplies the engine's canvas raycast with the rule for what counts as a pointer target, and
 * returns only the picked object. The engine finds the crossing point; the predicate here judges
 * one object at a time.
 */
#include "ui/world_canvas_raycast.h"

#include "engine/ui.h"
#include "engine/world_canvas_raycast.h"
#include "ui/pointer_messages.h"

namespace aed {

namespace {

// A disabled component, or one already marked for destruction, does not make its object a target.
template <class T>
bool Live(const T* c) {
  return c && c->enabled() && !c->IsPendingDestroy();
}

bool IsPointerTarget(const eng::Object& o) {
  if (const auto* img = o.GetComponent<eng::UiImage>(); Live(img) && img->raycastTarget) return true;
  if (const auto* label = o.GetComponent<eng::RichTextLabel>(); Live(label) && label->raycastTarget) return true;
  if (Live(o.GetComponent<eng::UiButton>())) return true;
  // A receiver is an interface that components of differing types may implement, so each component
  // is tested by cast.
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const eng::Component* c = o.ComponentAt(i);
    if (Live(c) && dynamic_cast<const PointerMessageReceiver*>(c)) return true;
  }
  return false;
}

}  // namespace

eng::Object* WorldCanvasRaycast(const eng::Engine& engine, eng::Vec3 origin, eng::Vec3 direction, float maxDistance) {
  return eng::RaycastWorldCanvases(engine, origin, direction, maxDistance, &IsPointerTarget).picked.object;
}

}  // namespace aed
