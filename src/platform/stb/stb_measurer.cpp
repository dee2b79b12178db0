/*
 * Computes text widths and line heights in font units and scales them to the font size at the end,
 * with simple fallbacks while no font is open.
 */
#include "platform/stb/stb_measurer.h"

#include <algorithm>
#include <cmath>

#include "platform/stb/synthetic_styles.h"
#include "platform/stb/utf8_code_points.h"

namespace plat {

float StbMeasurer::Width(std::string_view utf8, float fontSize, bool bold, bool italic) const {
  if (!font_.valid() || utf8.empty()) return 0;
  const float slant = italic ? kItalicSlant : 0;
  const float widening = bold ? kBoldWidening * font_.unitsPerEm() : 0;
  float pen = 0, reach = 0;
  int previous = -1;
  for (size_t at = 0; at < utf8.size();) {
    const int glyph = font_.Glyph(NextCodePoint(utf8, at));
    if (previous >= 0) pen += float(font_.Kerning(previous, glyph));
    // Ink is tracked for each glyph, since an earlier one may reach furthest.
    reach = std::max(reach, pen + font_.InkRight(glyph, slant) + widening);
    pen += float(font_.Advance(glyph));
    previous = glyph;
  }
  return std::max(pen, reach) * fontSize / font_.unitsPerEm();
}

float StbMeasurer::LineHeight(float fontSize) const {
  if (!font_.valid()) return fontSize * 1.2f;
  const float spacing = float(font_.ascent() - font_.descent() + font_.lineGap());
  // A spacing of 1.17 em is 74.88 at 64 pixels, rounded up to 75, so size 32 gives 37.5.
  return std::ceil(spacing * kReferencePixels / font_.unitsPerEm()) * fontSize / kReferencePixels;
}

}  // namespace plat
