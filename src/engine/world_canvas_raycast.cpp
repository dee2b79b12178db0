/*
 * Finds what a ray meets on the world-space canvases. Each canvas plane the ray crosses gives a
 * point, a visitor walks that canvas for the target under it, and the nearest results are kept.
 * Two distances are tracked side by side, because the nearest target met and the nearest one that
 * takes the ray can lie on different canvases.
 */
#include "engine/world_canvas_raycast.h"

#include <limits>

#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace eng {

namespace {

class TopmostAt : public UiVisitor {
 public:
  TopmostAt(Vec2 point, RayTargetTest test) : point_(point), test_(test) {}
  bool Enter(const UiNode& node) override {
    const bool visible = node.frame.rect.Contains(point_) && (!node.clipped || node.clip.Contains(point_));
    // A later match overwrites an earlier one, so the result is the topmost target as long as
    // WalkCanvas visits nodes from back to front.
    if (node.raycasts && visible && test_(*node.object)) found = const_cast<Object*>(node.object);
    return true;
  }
  Object* found = nullptr;

 private:
  Vec2 point_;
  RayTargetTest test_;
};

}  // namespace

WorldCanvasRay RaycastWorldCanvases(const Engine& engine, Vec3 origin, Vec3 direction, float maxDistance,
                                    RayTargetTest test, RayTargetPick pick) {
  const Vec3 dir = Normalized(direction);
  const ScreenSize screen = ScreenSizeOf(engine);
  WorldCanvasRay ray;
  float surfaceDistance = std::numeric_limits<float>::infinity();
  float pickedDistance = std::numeric_limits<float>::infinity();
  ForEachCanvas(engine, [&](Object& canvasObject, Canvas& canvas) {
    if (canvas.mode != Canvas::Mode::World) return;
    const std::optional<Vec2> local = RayToWorldCanvas(canvas, origin, dir);
    if (!local) return;
    const Vec3 point = WorldCanvasToScene(canvas, *local);
    const float distance = (point - origin).Length();
    // A canvas is skipped when it can improve neither result. With an untaken surface at 2 and a
    // pick at 5, a canvas at 3 is still walked, since it may give a nearer pick.
    if (distance > maxDistance || (distance >= surfaceDistance && distance >= pickedDistance)) return;
    TopmostAt finder(*local, test);
    WalkCanvas(canvasObject, screen, ActiveTextMeasurer(), finder);
    if (!finder.found) return;
    if (distance < surfaceDistance) {
      surfaceDistance = distance;
      ray.surface = point;
    }
    Object* taker = pick ? pick(*finder.found) : finder.found;
    if (taker && distance < pickedDistance) {
      pickedDistance = distance;
      ray.picked = {taker, point, distance};
    }
  });
  return ray;
}

std::optional<Vec3> WorldPointOnRect(const Object& object, Vec2 normalized) {
  const Canvas* canvas = CanvasOf(object);
  if (!canvas || canvas->mode != Canvas::Mode::World) return std::nullopt;
  const std::optional<UiFrame> frame = FrameOf(object, ScreenSizeOf(object.engine()));
  if (!frame) return std::nullopt;
  const UiRect& r = frame->rect;
  // The fractions are not clamped: values outside 0 to 1 give points beyond the rect.
  return WorldCanvasToScene(*canvas, {r.xMin + r.width() * normalized.x, r.yMin + r.height() * normalized.y});
}

}  // namespace eng
