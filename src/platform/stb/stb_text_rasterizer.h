#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/gl/text_rasterizer.h"
#include "platform/stb/stb_font.h"
#include "platform/stb/stb_measurer.h"

namespace plat {

// Texts without SDL (the browser's): one TrueType face through stb_truetype,
// anti-aliased at the exact size asked for, glyphs placed at fractions of a
// pixel along the advances the measurer lays out with, so that a piece is
// drawn as wide as it was measured. Bold and italic are made from the face
// as the desktop makes them (synthetic_styles.h). Glyphs once drawn are kept
// by size, lean and quarter-pixel position, so that texts built again (a
// language switch) reuse them.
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

  // The glyph drawn at `scale` and `slant` with its pen `shift` quarter
  // pixels right of a pixel's edge; null for one without outline.
  const GlyphCoverage* Glyph(int glyph, float scale, bool slanted, int shift);

  static constexpr size_t kMostKeptGlyphs = 4096;
  StbFont font_;
  StbMeasurer measurer_;
  std::unordered_map<uint64_t, GlyphCoverage> glyphs_;
};

}  // namespace plat
