#pragma once
#include <glm/mat4x4.hpp>

#include "engine/scroll_view.h"
#include "engine/ui_layout.h"
#include "platform/gl/image_cache.h"
#include "platform/gl/label_cache.h"
#include "platform/gl/quad_batch.h"

namespace plat {

// Draws one canvas: images (colour, picture, fill) and labels, with group
// alpha and scroll view clipping, in the walk's order.
class CanvasRenderer : public eng::UiVisitor {
 public:
  CanvasRenderer(QuadBatch& batch, ImageCache& images, LabelCache& labels, const eng::TextMeasurer& measurer)
      : batch_(batch), images_(images), labels_(labels), measurer_(measurer) {}

  // transform: canvas units to clip space; pixelsPerUnit: how finely texts
  // are drawn; snapText: put texts on whole pixels (screen canvases);
  // focused: the control the focus ring goes round, over everything else.
  void Draw(const eng::Object& canvasObject, eng::ScreenSize screen, const glm::mat4& transform, float pixelsPerUnit,
            bool snapText, const eng::Object* focused = nullptr);

  bool Enter(const eng::UiNode& node) override;
  void Leave(const eng::UiNode& node) override;

 private:
  void DrawImage(const eng::UiImage& image, const eng::UiNode& node);
  void DrawLabel(const eng::RichTextLabel& label, const eng::UiNode& node);
  void DrawFocusRing(const eng::UiNode& node);
  void DrawScrollCues(const eng::ScrollView& view, const eng::UiNode& node, const eng::UiRect& content);

  QuadBatch& batch_;
  ImageCache& images_;
  LabelCache& labels_;
  const eng::TextMeasurer& measurer_;
  float pixelsPerUnit_ = 1;
  bool snapText_ = false;
  const eng::Object* focused_ = nullptr;
  bool ringDue_ = false;
  eng::UiNode ringNode_;
  // The scroll views being walked, innermost last, with their content's rect
  // once it has been met.
  struct OpenView {
    const eng::Object* view;
    const eng::Object* content;
    eng::UiRect contentRect;
    bool seen;
  };
  static constexpr int kMostNestedViews = 4;
  OpenView views_[kMostNestedViews] = {};
  int openViews_ = 0;
};

// The clip that leaves out whole the lines of a text block that `clip` would
// cut: a line is drawn entirely or not at all. blockTop is the canvas y of
// the block's top; the lines are in block units (y down).
eng::UiRect WholeLinesClip(const eng::UiRect& clip, float blockTop, const std::vector<eng::TextLine>& lines);

// How far an image is drawn turned about its rect's centre, in radians
// counterclockwise: its own rotation's part about the canvas normal (z).
float InPlaneTurn(const eng::Quat& localRotation);

// The part of a rect and of its picture that a horizontal or vertical fill
// shows (from the left, or from the bottom).
void FillRects(eng::UiImage::Fill fill, float amount, eng::UiRect& rect, eng::UiRect& uv);

}  // namespace plat
