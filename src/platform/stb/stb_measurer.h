#pragma once
#include <string_view>

#include "engine/rich_text.h"
#include "platform/stb/stb_font.h"

namespace plat {

// Measures with the font's own advances and kerning, reaching to the ink's
// right edge when the last glyph sticks out past its advance (as a leaning
// or widened one does). Lines are as high as the font's line spacing at a
// 64-pixel reference size, rounded up there as the desktop rounds it.
class StbMeasurer : public eng::TextMeasurer {
 public:
  explicit StbMeasurer(const StbFont& font) : font_(font) {}
  float Width(std::string_view utf8, float fontSize, bool bold, bool italic) const override;
  float LineHeight(float fontSize) const override;

  static constexpr int kReferencePixels = 64;

 private:
  const StbFont& font_;
};

}  // namespace plat
