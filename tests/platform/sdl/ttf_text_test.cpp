// Covers src/platform/sdl/ttf_text.cpp.
// Text drawn with the UI font at the pixel densities a window has: lines
// wrapped with the font's measure are drawn whole, never cut at the right
// edge of their label.
#include "platform/sdl/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/rich_text.h"

namespace {

// The connection pop-up's English description, as it was seen cut off.
constexpr const char* kText =
    "The data could not be downloaded from the server. Check your internet connection (Wi-Fi or mobile data) "
    "and try again. If the problem persists, try again later and give the code below to your course "
    "organiser.\n (Err:A1: 0)";

// Columns from the right edge inward that hold no ink at all.
int BlankColumnsAtTheRight(SDL_Surface* s) {
  for (int x = s->w - 1; x >= 0; --x)
    for (int y = 0; y < s->h; ++y) {
      const auto* px = static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 4;
      if (px[3] > 40) return s->w - 1 - x;
    }
  return s->w;
}

class TtfText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    fonts = std::make_unique<plat::FontSet>();
    if (!fonts->Open(plat::kUiFontPath)) GTEST_SKIP() << "the UI font is not installed (fonts-dejavu-core)";
  }
  void TearDown() override {
    fonts.reset();  // closed before the library ends
    TTF_Quit();
  }
  std::unique_ptr<plat::FontSet> fonts;
};

TEST_F(TtfText, WrappedLinesAreDrawnWholeAtEveryDensity) {
  plat::TtfMeasurer measurer(*fonts);
  const eng::RichText text = eng::ParseRichText(kText, {0, 0, 0, 1});
  eng::TextFormat format;
  format.fontSize = 42;
  format.boxWidth = 820;
  const eng::TextLayout layout = eng::LayOutText(text, format, measurer);
  for (int percent = 25; percent <= 120; percent += 1) {
    const float pixelsPerUnit = percent / 100.0f;
    SDL_Surface* s = plat::RenderText(*fonts, text, layout, format.fontSize, pixelsPerUnit);
    ASSERT_NE(s, nullptr);
    // Ink in the last column is a glyph cut by the edge.
    EXPECT_GE(BlankColumnsAtTheRight(s), 1) << "at " << pixelsPerUnit << " pixels a unit";
    SDL_FreeSurface(s);
  }
}

}  // namespace
