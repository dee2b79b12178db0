/*
 * Reads one font file into memory and answers metric, kerning and outline questions about it
 * through stb_truetype. Open must succeed first; until then the queries return 0 or false. Text
 * code maps a code point with Glyph, then passes that glyph index to the other calls. The const
 * look-ups fill two mutable caches, so sharing a font between threads needs a lock.
 */
#include "platform/stb/stb_font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/stb/true_type_check.h"

// Every stb_truetype function stays inside this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace plat {

namespace {
constexpr std::streamoff kMostFontBytes = 64 << 20;
constexpr int kUnknown = -1;
}  // namespace

struct StbFont::Face {
  stbtt_fontinfo info;
};

StbFont::StbFont() = default;
StbFont::~StbFont() = default;

// The old face goes first, so a failure at any later step leaves the font closed. Kerning is
// cleared with it because its keys are glyph indices of that face.
bool StbFont::Open(const std::string& path, std::string& problem) {
  face_.reset();
  kerning_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot be opened";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when the seek failed, which the first test catches.
  if (size < 0 || size > kMostFontBytes) {
    problem = "is not a font file of a size this can read";
    return false;
  }
  in.seekg(0);
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (std::streamoff(data_.size()) != size) {
    problem = "could not be read";
    return false;
  }
  if (problem = TrueTypeProblem(data_); !problem.empty()) return false;
  auto face = std::make_unique<Face>();
  // stb_truetype keeps a pointer into data_ instead of copying it, so data_ must stay unchanged
  // for as long as face_ is set.
  if (!stbtt_InitFont(&face->info, data_.data(), 0)) {
    problem = "not a TrueType font";
    return false;
  }
  face_ = std::move(face);
  stbtt_GetFontVMetrics(&face_->info, &ascent_, &descent_, &lineGap_);
  // The scale for an em of one pixel is 1 / unitsPerEm, so its inverse is the units: 1/2048 gives
  // 2048.
  unitsPerEm_ = 1 / stbtt_ScaleForMappingEmToPixels(&face_->info, 1);
  // Unknown is -1 because 0 is a real answer, the missing glyph, and is cached like the others.
  direct_.fill(kUnknown);
  return true;
}

int StbFont::Glyph(uint32_t codePoint) const {
  if (!face_) return 0;
  if (codePoint < kDirectGlyphs) {
    int& g = direct_[codePoint];
    if (g == kUnknown) g = stbtt_FindGlyphIndex(&face_->info, int(codePoint));
    return g;
  }
  return stbtt_FindGlyphIndex(&face_->info, int(codePoint));
}

int StbFont::Advance(int glyph) const {
  if (!face_) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
  return advance;
}

int StbFont::Kerning(int left, int right) const {
  if (!face_) return 0;
  // Left fills the high 32 bits and right the low ones, so (3, 5) and (5, 3) get different keys.
  const uint64_t pair = uint64_t(uint32_t(left)) << 32 | uint32_t(right);
  auto it = kerning_.find(pair);
  if (it == kerning_.end()) it = kerning_.emplace(pair, stbtt_GetGlyphKernAdvance(&face_->info, left, right)).first;
  return it->second;
}

float StbFont::InkRight(int glyph, float slant) const {
  if (!face_) return 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_GetGlyphBox(&face_->info, glyph, &x0, &y0, &x1, &y1)) return 0;
  // The box's right edge leans with the slant: its top moves right.
  return float(x1) + std::max(slant * float(y1), slant * float(y0));
}

bool StbFont::Rasterize(int glyph, float scale, float slant, float shiftX, GlyphCoverage& out) const {
  if (!face_) return false;
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&face_->info, glyph, &vertices);
  if (count <= 0 || !vertices) {
    if (vertices) stbtt_FreeShape(&face_->info, vertices);
    return false;
  }
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (int i = 0; i < count; ++i) {
    stbtt_vertex& v = vertices[i];
    if (slant != 0) {
      // The lean is rounded to whole font units because vertices hold integers: at slant 0.207 a
      // point 1000 units up moves 207 right.
      v.x = stbtt_vertex_type(std::lround(v.x + slant * v.y));
      v.cx = stbtt_vertex_type(std::lround(v.cx + slant * v.cy));
      v.cx1 = stbtt_vertex_type(std::lround(v.cx1 + slant * v.cy1));
    }
    // Control points bound the curves they shape.
    const float xs[] = {float(v.x), float(v.cx), float(v.cx1)}, ys[] = {float(v.y), float(v.cy), float(v.cy1)};
    // Lines and moves use only the end point; a quadratic curve adds one control point and a cubic
    // two.
    const int points = v.type == STBTT_vcurve ? 2 : v.type == STBTT_vcubic ? 3 : 1;
    for (int k = 0; k < points; ++k) {
      minX = std::min(minX, xs[k]);
      maxX = std::max(maxX, xs[k]);
      minY = std::min(minY, ys[k]);
      maxY = std::max(maxY, ys[k]);
    }
  }
  // Pixels right and down from the pen, y flipped.
  const int left = int(std::floor(minX * scale + shiftX)), right = int(std::ceil(maxX * scale + shiftX));
  // Edges round outward so that no partly covered pixel is lost: a top at 10.4 pixels above the
  // baseline gives floor(-10.4) = -11.
  const int top = int(std::floor(-maxY * scale)), bottom = int(std::ceil(-minY * scale));
  out.left = left;
  out.top = top;
  out.width = std::max(0, right - left);
  out.height = std::max(0, bottom - top);
  out.alpha.assign(size_t(out.width) * size_t(out.height), 0);
  if (out.width > 0 && out.height > 0) {
    stbtt__bitmap target{out.width, out.height, out.width, out.alpha.data()};
    // The offsets left and top move the glyph's box to the bitmap's origin, and the 1 after them
    // flips y to point down.
    stbtt_Rasterize(&target, 0.35f, vertices, count, scale, scale, shiftX, 0, left, top, 1, face_->info.userdata);
  }
  stbtt_FreeShape(&face_->info, vertices);
  return out.width > 0 && out.height > 0;
}

}  // namespace plat
