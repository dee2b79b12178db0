/*
 * Draws laid-out rich text into an RGBA bitmap. Draw sizes the bitmap from the text's bounds and
 * walks the pieces; DrawPiece moves a pen through each piece's glyphs, and every covered pixel
 * ends in Stamp, which clips and merges it. The pen follows the same kerning and advances as
 * StbMeasurer, so changing one without the other makes drawn and measured widths differ.
 */
#include "platform/stb/stb_text_rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/stb/synthetic_styles.h"
#include "platform/stb/utf8_code_points.h"

namespace plat {

namespace {

unsigned char Byte(float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255); }

// Puts coverage into the bitmap in one colour; where pieces or glyphs meet,
// the stronger coverage wins (the bitmap starts transparent).
void Stamp(RgbaBitmap& out, int x, int y, unsigned char alpha, const unsigned char rgb[3], float colourAlpha) {
  // Clipping happens here, so callers may pass positions outside the bitmap, as a clamped bitmap
  // or a leaning glyph can cause.
  if (x < 0 || y < 0 || x >= out.width || y >= out.height || alpha == 0) return;
  const unsigned char a = (unsigned char)std::lround(float(alpha) * colourAlpha);
  unsigned char* p = out.At(x, y);
  // Keeping the maximum instead of blending stops overlaps from darkening: coverage 200 at colour
  // alpha 0.5 becomes 100 and stays 100 however often it is stamped.
  if (a <= p[3]) return;
  p[0] = rgb[0];
  p[1] = rgb[1];
  p[2] = rgb[2];
  p[3] = a;
}

}  // namespace

bool StbTextRasterizer::Open(const std::string& fontPath) {
  std::string problem;
  if (font_.Open(fontPath, problem)) return true;
  eng::Log::Error("font " + fontPath + ": " + problem);
  return false;
}

bool StbTextRasterizer::Draw(const eng::RichText& text, const eng::TextLayout& layout, float fontSize,
                             float pixelsPerUnit, RgbaBitmap& out) {
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (layout.pieces.empty() || !font_.valid() || !(fontSize * pixelsPerUnit > 0)) return false;
  const eng::UiRect bounds = TextBounds(layout);
  const int w = std::clamp(int(std::ceil(bounds.width() * pixelsPerUnit)), 1, kMaxTextBitmapSide);
  const int h = std::clamp(int(std::ceil(bounds.height() * pixelsPerUnit)), 1, kMaxTextBitmapSide);
  const float scale = fontSize * pixelsPerUnit / font_.unitsPerEm();
  // Rounded up to whole pixels, so the baseline falls on a pixel row and the glyphs' vertical
  // offsets stay integers.
  const int ascent = int(std::ceil(float(font_.ascent()) * scale));
  out.Reset(w, h);
  for (const eng::TextPiece& p : layout.pieces) {
    // Subtracting xMin puts the leftmost piece at column 0, also when the text is centred or
    // right-aligned.
    const int x = int(std::lround((p.x - bounds.xMin) * pixelsPerUnit));
    const int top = int(std::lround(layout.lines[size_t(p.line)].y * pixelsPerUnit));
    DrawPiece(text, layout, p, scale, x, top + ascent, out);
    const eng::TextStyle& style = text.spans[size_t(p.span)].style;
    if (!style.underline) continue;
    const int thickness = std::max(1, int(std::lround(fontSize * pixelsPerUnit / 16)));
    const unsigned char rgb[3] = {Byte(style.color.r), Byte(style.color.g), Byte(style.color.b)};
    const int length = int(std::lround(p.width * pixelsPerUnit));
    // At 32 pixels the thickness is 2, so the line fills the two rows that start 2 below the
    // baseline.
    for (int y = top + ascent + thickness; y < top + ascent + 2 * thickness; ++y)
      for (int i = 0; i < length; ++i) Stamp(out, x + i, y, 255, rgb, std::clamp(style.color.a, 0.0f, 1.0f));
  }
  return true;
}

void StbTextRasterizer::DrawPiece(const eng::RichText& text, const eng::TextLayout& layout, const eng::TextPiece& piece,
                                  float scale, int penX, int baseline, RgbaBitmap& out) {
  const eng::TextStyle& style = text.spans[size_t(piece.span)].style;
  const unsigned char rgb[3] = {Byte(style.color.r), Byte(style.color.g), Byte(style.color.b)};
  const float colourAlpha = std::clamp(style.color.a, 0.0f, 1.0f);
  const float slant = style.italic ? kItalicSlant : 0;
  // A bold stroke is widened by smearing it right: whole pixels, then the rest.
  const float widening = style.bold ? kBoldWidening * font_.unitsPerEm() * scale : 0;
  // At 24 pixels a bold stroke widens by 2.4: two full extra copies, then one at 0.4 of the
  // coverage.
  const int wholeSteps = int(widening);
  const float lastStep = widening - float(wholeSteps);
  const std::string_view pieceText = layout.PieceText(text, piece);
  float pen = float(penX);
  int previous = -1;
  for (size_t at = 0; at < pieceText.size();) {
    const int glyph = font_.Glyph(NextCodePoint(pieceText, at));
    if (previous >= 0) pen += float(font_.Kerning(previous, glyph)) * scale;
    // Only the fraction goes to the rasteriser: a pen at 12.3 draws at column 12 with a shift of
    // 0.3.
    const float whole = std::floor(pen);
    if (font_.Rasterize(glyph, scale, slant, pen - whole, glyph_)) {
      const int gx = int(whole) + glyph_.left, gy = baseline + glyph_.top;
      for (int y = 0; y < glyph_.height; ++y)
        for (int x = 0; x < glyph_.width; ++x) {
          const unsigned char c = glyph_.alpha[size_t(y) * size_t(glyph_.width) + size_t(x)];
          if (c == 0) continue;
          for (int k = 0; k <= wholeSteps; ++k) Stamp(out, gx + x + k, gy + y, c, rgb, colourAlpha);
          if (lastStep > 0)
            Stamp(out, gx + x + wholeSteps + 1, gy + y, (unsigned char)std::lround(c * lastStep), rgb, colourAlpha);
        }
    }
    // The pen moves on even when nothing was drawn, which is how a space takes up room.
    pen += float(font_.Advance(glyph)) * scale;
    previous = glyph;
  }
}

}  // namespace plat
