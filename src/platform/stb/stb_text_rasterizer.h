#pragma once
#include <string>

#include "platform/gl/text_rasterizer.h"
#include "platform/stb/stb_font.h"
#include "platform/stb/stb_measurer.h"

namespace plat {

// Texts without SDL (the browser's): one TrueType face through stb_truetype,
// anti-aliased at the exact size asked for, glyphs placed at fractions of a
// pixel along the advances the measurer lays out with, so that a piece is
// drawn as wide as it was measured. Bold and italic are made from the face
// as the desktop makes them (synthetic_styles.h).
class StbTextRasterizer : public TextRasterizer {
 public:
  StbTextRasterizer() : measurer_(font_) {}
  bool Open(const std::string& fontPath) override;
  const eng::TextMeasurer& Measurer() const override { return measurer_; }
  bool Draw(const eng::RichText& text, const eng::TextLayout& layout, float fontSize, float pixelsPerUnit,
            RgbaBitmap& out) override;

 private:
  void DrawPiece(const eng::RichText& text, const eng::TextLayout& layout, const eng::TextPiece& piece, float scale,
                 int penX, int baseline, RgbaBitmap& out);

  StbFont font_;
  StbMeasurer measurer_;
  GlyphCoverage glyph_;  // kept between glyphs
};

}  // namespace plat
