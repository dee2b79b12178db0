#pragma once
#include <string>

#include "engine/rich_text.h"
#include "engine/ui_rect.h"
#include "platform/gl/rgba_bitmap.h"

namespace plat {

inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Neither side of a drawn text is longer (a texture's limit).
inline constexpr int kMaxTextBitmapSide = 4096;

// Bounds of laid-out text in its block's units (x right, y down), taking in
// lines that stick out of the block's width.
eng::UiRect TextBounds(const eng::TextLayout& layout);

// One typeface, measured and drawn: what the label cache builds its textures
// with. Bold and italic come from the face itself where the back end has
// them, or are made from the regular face as the desktop makes them.
class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;

  // False (and a logged error) when the font file cannot be opened or read.
  virtual bool Open(const std::string& fontPath) = 0;
  // Widths with the font's real advances, at a reference size scaled to the
  // size asked for, so that layout does not depend on the pixel density.
  virtual const eng::TextMeasurer& Measurer() const = 0;
  // Draws laid-out text into `out` at pixelsPerUnit pixels per layout unit,
  // covering TextBounds(layout) (each side at most kMaxTextBitmapSide): each
  // piece in its span's colour, its coverage in the alpha. False, and `out`
  // left as it was, for text with nothing to draw.
  virtual bool Draw(const eng::RichText& text, const eng::TextLayout& layout, float fontSize, float pixelsPerUnit,
                    RgbaBitmap& out) = 0;
};

}  // namespace plat
