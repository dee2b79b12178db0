/*
 * Measures text and draws laid-out text into SDL surfaces through SDL_ttf. Measuring works at a
 * fixed reference size, while RenderText uses a font near the real pixel size, made smaller when
 * pieces overrun their laid-out widths. Both take fonts from a FontSet, which caches and owns them
 * and must be destroyed before TTF_Quit. The style is state on the shared font, so code that sets
 * one puts back normal when done.
 */
#include "platform/sdl/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace plat {

namespace {

int StyleOf(bool bold, bool italic) { return (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0); }

SDL_Color ToSdl(eng::Color c) {
  // Clamped first: 1.2 would become 306 and wrap to 50 in a byte.
  auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Hinted glyphs at a small pixel size can run wider than the reference
// measure scaled down, and a piece wider than the width laid out for it
// would be cut at the edge of the label. The largest size at most a few
// pixels under the asked one at which every piece fits.
TTF_Font* FittingFont(FontSet& fonts, const eng::RichText& text, const eng::TextLayout& layout, float fontSize,
                      float pixelsPerUnit) {
  constexpr int kMaxSteps = 6;
  const int asked = int(std::lround(fontSize * pixelsPerUnit));
  std::string piece;
  // An asked size of 20 tries 20 down to 15; an asked size of 1 skips the loop.
  for (int pixels = asked; pixels > 1 && pixels > asked - kMaxSteps; --pixels) {
    TTF_Font* font = fonts.At(pixels);
    if (!font) return nullptr;
    bool fits = true;
    for (const eng::TextPiece& p : layout.pieces) {
      const eng::TextStyle& style = text.spans[size_t(p.span)].style;
      piece.assign(layout.PieceText(text, p));
      TTF_SetFontStyle(font, StyleOf(style.bold, style.italic));
      int w = 0, h = 0;
      TTF_SizeUTF8(font, piece.c_str(), &w, &h);
      // One pixel of slack over the rounded-up width: 40.3 allows 42, and 43 moves on to a smaller
      // size.
      if (float(w) > std::ceil(p.width * pixelsPerUnit) + 1) {
        fits = false;
        break;
      }
    }
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    if (fits) return font;
  }
  // The last resort is not measured: 14 for an asked 20, and at least 1.
  return fonts.At(std::max(1, asked - kMaxSteps));
}

}  // namespace

FontSet::~FontSet() {
  for (auto& [px, font] : sizes_) TTF_CloseFont(font);
}

bool FontSet::Open(const std::string& path) {
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) {
    eng::Log::Error("font " + path + ": " + TTF_GetError());
    return false;
  }
  path_ = path;
  // The probe is kept as the 16-pixel font, so At does not open that size again.
  sizes_[16] = probe;
  return true;
}

TTF_Font* FontSet::At(int pixels) {
  if (path_.empty()) return nullptr;
  // Clamped before the lookup, so 600 and 512 share one entry.
  pixels = std::clamp(pixels, 1, 512);
  auto it = sizes_.find(pixels);
  if (it != sizes_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
  // A failed open is not cached: the next call tries again.
  if (f) sizes_[pixels] = f;
  return f;
}

float TtfMeasurer::Width(std::string_view utf8, float fontSize, bool bold, bool italic) const {
  TTF_Font* f = fonts_.At(kReferencePixels);
  if (!f || utf8.empty()) return 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise. The buffer and the
  // font's style change although the method is const, so calls must not overlap.
  buffer_.assign(utf8);
  TTF_SetFontStyle(f, StyleOf(bold, italic));
  int w = 0, h = 0;
  TTF_SizeUTF8(f, buffer_.c_str(), &w, &h);
  TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
  // 128 pixels at the reference size of 64 make 32 at font size 16.
  return float(w) * fontSize / kReferencePixels;
}

float TtfMeasurer::LineHeight(float fontSize) const {
  TTF_Font* f = fonts_.At(kReferencePixels);
  // Lines keep a height without a font: 24 for size 20.
  if (!f) return fontSize * 1.2f;
  return float(TTF_FontLineSkip(f)) * fontSize / kReferencePixels;
}

SDL_Surface* RenderText(FontSet& fonts, const eng::RichText& text, const eng::TextLayout& layout, float fontSize,
                        float pixelsPerUnit) {
  if (layout.pieces.empty()) return nullptr;
  eng::UiRect bounds = TextBounds(layout);
  // At least one pixel a side, as empty bounds would give an empty surface; what lies past the cap
  // is clipped by the blits.
  int w = std::clamp(int(std::ceil(bounds.width() * pixelsPerUnit)), 1, kMaxTextBitmapSide);
  int h = std::clamp(int(std::ceil(bounds.height() * pixelsPerUnit)), 1, kMaxTextBitmapSide);
  // Found before the surface is made, so a failure here has nothing to free.
  TTF_Font* font = FittingFont(fonts, text, layout, fontSize, pixelsPerUnit);
  if (!font) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return nullptr;
  SDL_FillRect(target, nullptr, 0);
  std::string piece;
  for (const eng::TextPiece& p : layout.pieces) {
    const eng::TextStyle& style = text.spans[size_t(p.span)].style;
    const eng::TextLine& line = layout.lines[size_t(p.line)];
    int x = int(std::lround((p.x - bounds.xMin) * pixelsPerUnit));
    int y = int(std::lround(line.y * pixelsPerUnit));
    piece.assign(layout.PieceText(text, p));
    TTF_SetFontStyle(font, StyleOf(style.bold, style.italic));
    SDL_Color color = ToSdl(style.color);
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.c_str(), color)) {
      // Copied, not blended: the target is transparent and pieces do not overlap.
      SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, y, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs, nullptr, target, &at);
      SDL_FreeSurface(glyphs);
    }
    if (style.underline) {
      // At 32 pixels the bar is 2 thick and starts 2 below the baseline. It spans the laid-out
      // width, so a font made smaller to fit does not shorten it.
      int thickness = std::max(1, int(std::lround(fontSize * pixelsPerUnit / 16)));
      int baseline = y + TTF_FontAscent(font) + thickness;
      SDL_Rect bar{x, baseline, int(std::lround(p.width * pixelsPerUnit)), thickness};
      SDL_FillRect(target, &bar, SDL_MapRGBA(target->format, color.r, color.g, color.b, color.a));
    }
  }
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  return target;
}

}  // namespace plat
