#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

// A glyph's coverage (0..255), y down, placed from its pen position on the
// baseline: its top left pixel is `left` right of and `top` below it.
struct GlyphCoverage {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<unsigned char> alpha;
};

// One TrueType face read with stb_truetype, its tables checked first. Sizes
// are in font units unless named otherwise. Glyph look-ups and kerning pairs
// are kept once found.
class StbFont {
 public:
  StbFont();
  ~StbFont();
  StbFont(const StbFont&) = delete;
  StbFont& operator=(const StbFont&) = delete;

  // False, with why in `problem`, when the file cannot be read or is not a
  // whole TrueType font; the font is then closed.
  bool Open(const std::string& path, std::string& problem);
  bool valid() const { return face_ != nullptr; }

  float unitsPerEm() const { return unitsPerEm_; }
  int ascent() const { return ascent_; }    // above the baseline
  int descent() const { return descent_; }  // below it (negative)
  int lineGap() const { return lineGap_; }

  // The glyph of a code point (0, the missing glyph's box, when it has none).
  int Glyph(uint32_t codePoint) const;
  int Advance(int glyph) const;
  int Kerning(int left, int right) const;
  // The right edge of the glyph's outline, sheared by `slant` (x += slant y).
  float InkRight(int glyph, float slant) const;
  // The glyph drawn at `scale` pixels a unit, its pen `shiftX` (0..1) right of
  // a pixel's edge, sheared by `slant`. False for a glyph without outline.
  bool Rasterize(int glyph, float scale, float slant, float shiftX, GlyphCoverage& out) const;

 private:
  struct Face;
  std::vector<unsigned char> data_;
  std::unique_ptr<Face> face_;
  float unitsPerEm_ = 0;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  static constexpr uint32_t kDirectGlyphs = 0x250;  // Latin, the accents included
  mutable std::array<int, kDirectGlyphs> direct_{};
  mutable std::unordered_map<uint64_t, int> kerning_;
};

}  // namespace plat
