#include "ui/world_canvas_raycast.h"

#include <cmath>
#include <limits>

#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "ui/pointer_messages.h"

namespace aed {

namespace {

template <class T>
bool Live(const T* c) {
  return c && c->enabled() && !c->IsPendingDestroy();
}

bool IsPointerTarget(const eng::Object& o) {
  if (const auto* img = o.GetComponent<eng::UiImage>(); Live(img) && img->raycastTarget) return true;
  if (const auto* label = o.GetComponent<eng::RichTextLabel>(); Live(label) && label->raycastTarget) return true;
  if (Live(o.GetComponent<eng::UiButton>())) return true;
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const eng::Component* c = o.ComponentAt(i);
    if (Live(c) && dynamic_cast<const PointerMessageReceiver*>(c)) return true;
  }
  return false;
}

class TopmostAt : public eng::UiVisitor {
 public:
  explicit TopmostAt(eng::Vec2 point) : point_(point) {}
  bool Enter(const eng::UiNode& node) override {
    const bool visible = node.frame.rect.Contains(point_) && (!node.clipped || node.clip.Contains(point_));
    if (node.raycasts && visible && IsPointerTarget(*node.object)) found = const_cast<eng::Object*>(node.object);
    return true;
  }
  eng::Object* found = nullptr;

 private:
  eng::Vec2 point_;
};

}  // namespace

eng::Object* WorldCanvasRaycast(const eng::Engine& engine, eng::Vec3 origin, eng::Vec3 direction, float maxDistance) {
  const eng::Vec3 dir = eng::Normalized(direction);
  const eng::ScreenSize screen = eng::ScreenSizeOf(engine);
  float nearest = std::numeric_limits<float>::infinity();
  eng::Object* hit = nullptr;
  eng::ForEachCanvas(engine, [&](eng::Object& canvasObject, eng::Canvas& canvas) {
    if (canvas.mode != eng::Canvas::Mode::World) return;
    const eng::Transform& t = canvasObject.transform();
    const eng::Quat rotation = t.rotation();
    const eng::Vec3 normal = rotation * eng::Vec3{0, 0, 1};
    const float facing = eng::Dot(dir, normal);
    if (std::fabs(facing) < 1e-6f) return;  // the ray runs along the plane
    const float distance = eng::Dot(t.position() - origin, normal) / facing;
    if (distance < 0 || distance > maxDistance || distance >= nearest) return;
    const eng::Vec3 scale = t.lossyScale() * canvas.worldScale;
    if (scale.x == 0 || scale.y == 0) return;
    const eng::Vec3 local = rotation.Inverse() * (origin + dir * distance - t.position());
    TopmostAt finder({local.x / scale.x, local.y / scale.y});
    eng::WalkCanvas(canvasObject, screen, eng::ActiveTextMeasurer(), finder);
    if (finder.found) {
      nearest = distance;
      hit = finder.found;
    }
  });
  return hit;
}

}  // namespace aed
