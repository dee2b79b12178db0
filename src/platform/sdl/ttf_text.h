#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/rich_text.h"
#include "engine/ui_rect.h"
#include "platform/gl/text_rasterizer.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace plat {

// One typeface opened at the pixel sizes asked for.
class FontSet {
 public:
  FontSet() = default;
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // False (and a logged error) when the file cannot be opened.
  bool Open(const std::string& path);
  // The font at a pixel size (clamped to 1..512), opened on first use.
  TTF_Font* At(int pixels);
  bool valid() const { return !path_.empty(); }

 private:
  std::string path_;
  std::map<int, TTF_Font*> sizes_;
};

// Measures with the real glyph advances, at a reference size scaled to the
// font size asked for, so layout does not depend on the pixel density.
class TtfMeasurer : public eng::TextMeasurer {
 public:
  explicit TtfMeasurer(FontSet& fonts) : fonts_(fonts) {}
  float Width(std::string_view utf8, float fontSize, bool bold, bool italic) const override;
  float LineHeight(float fontSize) const override;

 private:
  static constexpr int kReferencePixels = 64;
  FontSet& fonts_;
  mutable std::string buffer_;
};

// Draws laid-out text into a new RGBA surface (the caller frees it) at
// pixelsPerUnit pixels per layout unit, covering TextBounds(layout). Null for
// text with nothing to draw.
SDL_Surface* RenderText(FontSet& fonts, const eng::RichText& text, const eng::TextLayout& layout, float fontSize,
                        float pixelsPerUnit);

}  // namespace plat
