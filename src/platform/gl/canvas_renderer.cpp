#include "platform/gl/canvas_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_focus.h"

namespace plat {

void FillRects(eng::UiImage::Fill fill, float amount, eng::UiRect& rect, eng::UiRect& uv) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (fill == eng::UiImage::Fill::Horizontal) {
    rect.xMax = rect.xMin + rect.width() * amount;
    uv.xMax = uv.xMin + (uv.xMax - uv.xMin) * amount;
  } else if (fill == eng::UiImage::Fill::Vertical) {
    rect.yMax = rect.yMin + rect.height() * amount;
    uv.yMin = uv.yMax - (uv.yMax - uv.yMin) * amount;  // v grows downwards
  }
}

float InPlaneTurn(const eng::Quat& q) {
  // The twist about z of any rotation; a rect itself is never turned.
  if (q.z == 0) return 0;
  return 2 * std::atan2(q.z, q.w);
}

void CanvasRenderer::Draw(const eng::Object& canvasObject, eng::ScreenSize screen, const glm::mat4& transform,
                          float pixelsPerUnit, bool snapText, const eng::Object* focused) {
  pixelsPerUnit_ = pixelsPerUnit;
  snapText_ = snapText;
  focused_ = focused;
  ringDue_ = false;
  batch_.Begin(transform);
  eng::WalkCanvas(canvasObject, screen, measurer_, *this);
  if (ringDue_) DrawFocusRing(ringNode_);
  batch_.Flush();
  batch_.SetClip(false);
}

bool CanvasRenderer::Enter(const eng::UiNode& node) {
  if (node.object == focused_) {
    ringDue_ = true;
    ringNode_ = node;
  }
  const eng::Object& entered = *node.object;
  if (openViews_ > 0) {
    OpenView& inner = views_[openViews_ - 1];
    if (&entered == inner.content) {
      inner.contentRect = node.frame.rect;
      inner.seen = true;
    }
  }
  if (const auto* view = entered.GetComponent<eng::ScrollView>();
      view && view->enabled() && view->scrollCues.shown && openViews_ < kMostNestedViews)
    views_[openViews_++] = {&entered, view->Content(), {}, false};
  if (node.alpha <= 0) return true;
  if (node.clipped && node.clip.Empty()) return true;
  batch_.SetClip(node.clipped, node.clip);
  const eng::Object& o = *node.object;
  if (const auto* image = o.GetComponent<eng::UiImage>(); image && image->enabled()) DrawImage(*image, node);
  if (const auto* label = o.GetComponent<eng::RichTextLabel>(); label && label->enabled()) DrawLabel(*label, node);
  return true;
}

void CanvasRenderer::Leave(const eng::UiNode& node) {
  if (openViews_ == 0 || views_[openViews_ - 1].view != node.object) return;
  const OpenView open = views_[--openViews_];
  if (open.seen && node.alpha > 0)
    DrawScrollCues(*node.object->GetComponent<eng::ScrollView>(), node, open.contentRect);
}

void CanvasRenderer::DrawScrollCues(const eng::ScrollView& view, const eng::UiNode& node, const eng::UiRect& content) {
  const eng::UiRect& port = node.frame.rect;
  if (content.height() <= port.height() + 0.5f) return;  // it all shows: nothing to scroll
  const eng::ScrollView::ScrollCues& cues = view.scrollCues;
  batch_.SetClip(node.clipped, node.clip);
  // The edges beyond which more lies fade into the viewport's own colour.
  if (const auto* face = node.object->GetComponent<eng::UiImage>(); face && face->enabled()) {
    eng::Color solid = face->color, clear = face->color;
    solid.a *= node.alpha;
    clear.a = 0;
    const float fade = std::min(cues.fadeHeight, port.height() / 3);
    if (content.yMin < port.yMin - 0.5f)
      batch_.GradientRect({port.xMin, port.yMin, port.xMax, port.yMin + fade}, clear, solid);
    if (content.yMax > port.yMax + 0.5f)
      batch_.GradientRect({port.xMin, port.yMax - fade, port.xMax, port.yMax}, solid, clear);
  }
  const eng::UiRect track{port.xMax - cues.inset - cues.barWidth, port.yMin + cues.inset, port.xMax - cues.inset,
                          port.yMax - cues.inset};
  const float thumbHeight = std::max(cues.barWidth * 3, track.height() * port.height() / content.height());
  const float travel = std::max(0.0f, track.height() - thumbHeight);
  const float top = track.yMax - (1 - std::clamp(view.verticalNormalizedPosition, 0.0f, 1.0f)) * travel;
  eng::Color trackColor = cues.track, thumbColor = cues.thumb;
  trackColor.a *= node.alpha;
  thumbColor.a *= node.alpha;
  batch_.Rect(track, trackColor);
  batch_.Rect({track.xMin, top - thumbHeight, track.xMax, top}, thumbColor);
}

eng::UiRect WholeLinesClip(const eng::UiRect& clip, float blockTop, const std::vector<eng::TextLine>& lines) {
  constexpr float kSlack = 0.01f;  // a line that only touches the edge is whole
  eng::UiRect out = clip;
  for (const eng::TextLine& line : lines) {
    const float top = blockTop - line.y, bottom = top - line.height;
    if (bottom < clip.yMin - kSlack && top > clip.yMin) out.yMin = std::max(out.yMin, top);
    if (top > clip.yMax + kSlack && bottom < clip.yMax) out.yMax = std::min(out.yMax, bottom);
  }
  return out;
}

// Bands from the outside in: dark, bright, dark; each a frame of four rects.
void CanvasRenderer::DrawFocusRing(const eng::UiNode& node) {
  using Ring = eng::FocusRing;
  batch_.SetClip(node.clipped, node.clip);
  struct Band {
    float width;
    eng::Color color;
  };
  const Band bands[] = {
      {Ring::kDarkBand, Ring::kDark}, {Ring::kBrightBand, Ring::kBright}, {Ring::kDarkBand, Ring::kDark}};
  eng::UiRect r = Ring::Outer(node.frame.rect);
  // A control taller than its scroll view (a long text's links) has its ring
  // drawn inside the view, where it can be seen.
  if (node.clipped) r = eng::UiRect::Intersect(r, node.clip);
  for (const Band& b : bands) {
    const float w = b.width;
    eng::Color c = b.color;
    c.a *= node.alpha;  // it fades with its page
    batch_.Rect({r.xMin, r.yMax - w, r.xMax, r.yMax}, c);
    batch_.Rect({r.xMin, r.yMin, r.xMax, r.yMin + w}, c);
    batch_.Rect({r.xMin, r.yMin + w, r.xMin + w, r.yMax - w}, c);
    batch_.Rect({r.xMax - w, r.yMin + w, r.xMax, r.yMax - w}, c);
    r = {r.xMin + w, r.yMin + w, r.xMax - w, r.yMax - w};
  }
}

void CanvasRenderer::DrawImage(const eng::UiImage& image, const eng::UiNode& node) {
  eng::Color c = image.color;
  c.a *= node.alpha;
  if (c.a <= 0) return;
  bool filled = image.fill != eng::UiImage::Fill::None;
  if (filled && image.fillAmount <= 0) return;
  GLuint texture = batch_.whiteTexture();
  if (!image.texture.empty())
    if (const GlTexture* t = images_.Get(image.texture)) texture = t->id();
  eng::UiRect rect = node.frame.rect, uv{0, 0, 1, 1};
  if (filled) FillRects(image.fill, image.fillAmount, rect, uv);
  float radial = image.fill == eng::UiImage::Fill::Radial360 ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  // A canvas's own rotation places it in the scene: its images are not turned by it.
  const eng::Object& o = *node.object;
  const float turn = o.GetComponent<eng::Canvas>() ? 0.0f : InPlaneTurn(o.transform().localRotation);
  batch_.Quad(texture, rect, uv, c, radial, turn);
}

void CanvasRenderer::DrawLabel(const eng::RichTextLabel& label, const eng::UiNode& node) {
  if (label.text.empty()) return;
  const TextTexture* t = labels_.Get(label, node.frame, pixelsPerUnit_);
  if (!t) return;
  const eng::UiRect& r = node.frame.rect;
  // The block is as wide as the rect and centred in it vertically; the
  // texture is drawn at its own size so glyphs keep their pixels.
  const float ppu = pixelsPerUnit_;
  float left = r.xMin + t->bounds.xMin, top = r.center().y + t->blockHeight * 0.5f - t->bounds.yMin;
  if (snapText_) {
    left = std::round(left * ppu) / ppu;
    top = std::round(top * ppu) / ppu;
  }
  float w = float(t->texture.width()) / ppu, h = float(t->texture.height()) / ppu;
  eng::UiRect quad{left, top - h, left + w, top};
  // In a scroll view a line the edge would cut is left out whole.
  if (node.clipped) batch_.SetClip(true, WholeLinesClip(node.clip, top + t->bounds.yMin, t->lines));
  batch_.Quad(t->texture.id(), quad, {0, 0, 1, 1}, {1, 1, 1, node.alpha});
}

}  // namespace plat
