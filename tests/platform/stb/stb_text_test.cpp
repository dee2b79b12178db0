// Covers src/platform/stb/stb_text_rasterizer.cpp, src/platform/stb/stb_measurer.cpp,
// src/platform/stb/stb_font.cpp, src/platform/stb/true_type_check.cpp.
// The browser's texts, on the UI font itself: measured as the desktop's
// SDL_ttf measures them, drawn where the desktop draws them, accents and
// curly quotes included, and a font that cannot be read refused with the
// desktop's error.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/rich_text.h"
#include "platform/sdl/sdl_text_rasterizer.h"
#include "platform/stb/stb_text_rasterizer.h"
#include "support/temp_dir.h"

namespace {

// Where ink is in a bitmap (alpha above a threshold): its box and how much.
struct Ink {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left: none
  double total = 0;
  bool Any() const { return right >= left; }
};

Ink InkOf(const plat::RgbaBitmap& b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1, int threshold = 40) {
  if (x1 < 0) x1 = b.width;
  if (y1 < 0) y1 = b.height;
  Ink ink{b.width, b.height, -1, -1, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned a = b.At(x, y)[3];
      ink.total += a / 255.0;
      if (a <= unsigned(threshold)) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

class StbText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    desktop = std::make_unique<plat::SdlTextRasterizer>();
    if (!desktop->Open(plat::kUiFontPath)) GTEST_SKIP() << "the UI font is not installed (fonts-dejavu-core)";
    ASSERT_TRUE(browser.Open(plat::kUiFontPath));
  }
  void TearDown() override {
    desktop.reset();  // its fonts close before the library ends
    TTF_Quit();
  }

  // The text laid out with the browser's measure and drawn by `r`.
  static plat::RgbaBitmap Drawn(plat::TextRasterizer& r, const std::string& markup, float fontSize, float boxWidth,
                                float pixelsPerUnit, const eng::TextMeasurer& measurer) {
    const eng::RichText text = eng::ParseRichText(markup, {0.1f, 0.2f, 0.3f, 1});
    eng::TextFormat format;
    format.fontSize = fontSize;
    format.boxWidth = boxWidth;
    format.align = eng::RichTextLabel::Align::Left;
    const eng::TextLayout layout = eng::LayOutText(text, format, measurer);
    plat::RgbaBitmap out;
    EXPECT_TRUE(r.Draw(text, layout, fontSize, pixelsPerUnit, out)) << markup;
    return out;
  }
  plat::RgbaBitmap DrawnByBrowser(const std::string& markup, float fontSize = 40, float boxWidth = 0,
                                  float pixelsPerUnit = 1) {
    return Drawn(browser, markup, fontSize, boxWidth, pixelsPerUnit, browser.Measurer());
  }

  std::unique_ptr<plat::SdlTextRasterizer> desktop;
  plat::StbTextRasterizer browser;
};

struct Measured {
  const char* text;
  bool bold, italic;
};

TEST_F(StbText, WidthsAndLineHeightsAreTheDesktopsWithinAFewPerCent) {
  const Measured cases[] = {
      {"Settings", false, false},
      {"Music volume: 8", false, false},
      {"Look around with the gyroscope", false, false},
      {"Delete downloaded videos", false, false},
      {"Impostazioni", false, false},
      {"Volume della musica: 10", false, false},
      {"Lingua: Italiano", false, false},
      {"Perché è così? Già, più tardi: l'unità è là.", false, false},
      {"Premi “Avvia” per iniziare l’addestramento", false, false},
      {"Check your internet connection (Wi-Fi or mobile data) and try again.", false, false},
      {"Scegli il modello del defibrillatore (DAE)", true, false},
      {"The question stays open for fifteen seconds", false, true},
      {"Risposta corretta: premere il pulsante di shock", true, true},
  };
  const eng::TextMeasurer& ours = browser.Measurer();
  const eng::TextMeasurer& theirs = desktop->Measurer();
  for (const Measured& c : cases) {
    for (float size : {24.0f, 42.0f}) {
      const float expected = theirs.Width(c.text, size, c.bold, c.italic);
      const float measured = ours.Width(c.text, size, c.bold, c.italic);
      EXPECT_NEAR(measured, expected, expected * 0.03f)
          << "\"" << c.text << "\" at " << size << (c.bold ? " bold" : "") << (c.italic ? " italic" : "");
    }
  }
  for (float size : {10.0f, 24.0f, 42.0f, 64.0f, 100.0f})
    EXPECT_FLOAT_EQ(ours.LineHeight(size), theirs.LineHeight(size)) << "at " << size;
  EXPECT_EQ(ours.Width("", 40, false, false), 0);
}

TEST_F(StbText, KerningPullsAPairTogether) {
  const eng::TextMeasurer& m = browser.Measurer();
  // The face kerns "AV"; apart, the two letters take their full advances.
  EXPECT_LT(m.Width("AV", 64, false, false), m.Width("A", 64, false, false) + m.Width("V", 64, false, false) - 1);
}

TEST_F(StbText, ALabelIsDrawnWhereTheDesktopDrawsIt) {
  for (const char* markup : {"Settings", "Lingua: Italiano", "Perché è così?", "“Inizia”",
                             "Music volume: <color=#C00000>8</color>", "<u>Disclaimer</u>"}) {
    for (float ppu : {0.5f, 1.0f, 2.0f}) {
      // Both laid out with the desktop's measure, as the desktop lays them out.
      const plat::RgbaBitmap ours = Drawn(browser, markup, 40, 0, ppu, desktop->Measurer());
      const plat::RgbaBitmap theirs = Drawn(*desktop, markup, 40, 0, ppu, desktop->Measurer());
      ASSERT_EQ(ours.width, theirs.width) << markup;
      ASSERT_EQ(ours.height, theirs.height) << markup;
      const Ink a = InkOf(ours), b = InkOf(theirs);
      ASSERT_TRUE(a.Any()) << markup;
      const int slack = int(std::ceil(2 * ppu));
      EXPECT_NEAR(a.left, b.left, slack) << markup << " at " << ppu;
      // The browser kerns ("Av"), the desktop does not: a little narrower.
      EXPECT_NEAR(a.right, b.right, std::max(slack + 1.0, b.right * 0.05)) << markup << " at " << ppu;
      EXPECT_NEAR(a.top, b.top, slack) << markup << " at " << ppu;
      EXPECT_NEAR(a.bottom, b.bottom, slack) << markup << " at " << ppu;
      // As much ink: strokes as thick (hinting makes the desktop's a little crisper).
      EXPECT_NEAR(a.total, b.total, b.total * 0.12) << markup << " at " << ppu;
    }
  }
}

TEST_F(StbText, AccentsAndCurlyQuotesAreDrawnAboveTheirLetters) {
  // The same letters with and without their accents: only the accented ones
  // have ink above the lower-case letters' tops.
  const plat::RgbaBitmap plain = DrawnByBrowser("aeou");
  const plat::RgbaBitmap accented = DrawnByBrowser("àèòù");
  ASSERT_EQ(plain.height, accented.height);
  const Ink p = InkOf(plain), a = InkOf(accented);
  ASSERT_TRUE(p.Any());
  EXPECT_LT(a.top, p.top - 3) << "no accents over the vowels";
  EXPECT_TRUE(InkOf(accented, 0, 0, accented.width, p.top - 1).Any());
  // Curly quotes sit high, as marks, not as the missing glyph's box.
  const plat::RgbaBitmap quotes = DrawnByBrowser("“”‘’");
  const Ink q = InkOf(quotes);
  ASSERT_TRUE(q.Any());
  EXPECT_LT(q.bottom, p.top + (p.bottom - p.top) / 2) << "the quotes reach down into the letters";
  const plat::RgbaBitmap missing = DrawnByBrowser("\xEF\xBF\xBF");  // U+FFFF: no glyph
  EXPECT_GT(InkOf(missing).bottom, q.bottom);
}

TEST_F(StbText, BrokenTextIsDrawnWithoutReadingPastIt) {
  // A cut sequence, a stray continuation byte, an overlong slash, a surrogate.
  for (const char* markup : {"ab\xC3", "a\x80z", "a\xC0\xAFz", "a\xED\xA0\x80z", "\xF4\x90\x80\x80"}) {
    const plat::RgbaBitmap b = DrawnByBrowser(markup);
    EXPECT_GT(b.width, 0) << markup;
    EXPECT_GT(browser.Measurer().Width(markup, 40, false, false), 0) << markup;
  }
}

TEST_F(StbText, WrappedLinesAreDrawnWholeAtEveryDensity) {
  const char* text =
      "The data could not be downloaded from the server. Check your internet connection (Wi-Fi or mobile data) "
      "and try again. Più tardi, “riprova” e dai il codice qui sotto all’organizzatore.\n (Err:A1: 0)";
  for (int percent = 25; percent <= 120; percent += 5) {
    const plat::RgbaBitmap b = DrawnByBrowser(text, 42, 820, percent / 100.0f);
    // Ink in the last column is a glyph cut by the edge.
    EXPECT_FALSE(InkOf(b, b.width - 1, 0, b.width, b.height).Any()) << "at " << percent << "%";
  }
}

TEST_F(StbText, PiecesTakeTheirSpansColoursAndUnderlinesSitBelowTheBaseline) {
  const plat::RgbaBitmap b = DrawnByBrowser("<color=#FF0000>red</color> <u>under</u>");
  bool red = false;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.At(x, y)[3] == 255 && b.At(x, y)[0] == 255 && b.At(x, y)[1] == 0) red = true;
  EXPECT_TRUE(red);
  // The underline: a full row of ink below the plain word's letters.
  const Ink word = InkOf(DrawnByBrowser("red under"));
  int fullRows = 0;
  for (int y = word.bottom + 1; y < b.height; ++y) {
    int inked = 0;
    for (int x = b.width / 2; x < b.width; ++x) inked += b.At(x, y)[3] > 200;
    fullRows += inked > b.width / 3;
  }
  EXPECT_GE(fullRows, 1);
}

// To look at: both rasterisers' labels, one above the other on a light page,
// saved as AED360_TEXT_SHOT_OUT/labels.png (run with
// --gtest_also_run_disabled_tests --gtest_filter='*ShowsTheLabels').
TEST_F(StbText, DISABLED_ShowsTheLabels) {
  const char* out = std::getenv("AED360_TEXT_SHOT_OUT");
  if (!out) GTEST_SKIP() << "AED360_TEXT_SHOT_OUT names no folder";
  const char* labels[] = {"Impostazioni",
                          "Volume della musica: 8",
                          "Perché è così? Già, più tardi: l’unità è là.",
                          "Premi “Avvia” per iniziare",
                          "<b>Bold</b> and <i>italic</i> and <u>underlined</u>",
                          "<color=#1F7A4D>✓</color> Downloaded: choose the model to start the training."};
  std::vector<plat::RgbaBitmap> drawn;
  int width = 0, height = 0;
  for (const char* label : labels)
    for (float ppu : {0.5f, 1.0f}) {
      drawn.push_back(Drawn(*desktop, label, 40, 0, ppu, desktop->Measurer()));
      drawn.push_back(DrawnByBrowser(label, 40, 0, ppu));
      for (size_t k = drawn.size() - 2; k < drawn.size(); ++k) {
        width = std::max(width, drawn[k].width + 20);
        height += drawn[k].height + 6;
      }
    }
  SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(page, nullptr);
  SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 245, 245, 242, 255));
  int top = 0;
  for (const plat::RgbaBitmap& b : drawn) {
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const unsigned char* p = b.At(x, y);
        auto* q = static_cast<unsigned char*>(page->pixels) + (top + y) * page->pitch + (x + 10) * 4;
        for (int c = 0; c < 3; ++c) q[c] = (unsigned char)((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
      }
    top += b.height + 6;
  }
  EXPECT_EQ(IMG_SavePNG(page, (std::string(out) + "/labels.png").c_str()), 0);
  SDL_FreeSurface(page);
}

TEST(StbFontFile, AFontThatCannotBeReadIsRefusedWithTheDesktopsError) {
  testsupport::TempDir tmp("stbfont");
  const std::string whole = testsupport::ReadFile(plat::kUiFontPath);
  if (whole.empty()) GTEST_SKIP() << "the UI font is not installed (fonts-dejavu-core)";
  std::string farTable = whole;  // the first table's offset moved past the end
  farTable[12 + 8] = char(0x7F);
  std::string noGlyphs = whole;  // the glyph count read as 0
  for (size_t i = 0; i + 16 <= 12 + 16 * 40 && i + 16 <= noGlyphs.size(); i += 16)
    if (noGlyphs.compare(12 + i, 4, "maxp") == 0) {
      const auto at = [&](size_t k) { return size_t((unsigned char)noGlyphs[12 + i + k]); };
      const size_t offset = at(8) << 24 | at(9) << 16 | at(10) << 8 | at(11);
      noGlyphs[offset + 4] = noGlyphs[offset + 5] = 0;
    }
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", tmp.At("none.ttf")},
      {"empty", tmp.Put("empty.ttf", "")},
      {"text", tmp.Put("text.ttf", "this is not a font, it only says it is one\n")},
      {"cut short", tmp.Put("cut.ttf", whole.substr(0, whole.size() / 3))},
      {"header only", tmp.Put("header.ttf", whole.substr(0, 200))},
      {"table past the end", tmp.Put("far.ttf", farTable)},
      {"no glyphs", tmp.Put("noglyphs.ttf", noGlyphs)},
      {"a folder", tmp.path().string()},
  };
  for (const auto& c : cases) {
    eng::LogCapture log;
    plat::StbTextRasterizer r;
    EXPECT_FALSE(r.Open(c.path)) << c.name;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "font " + c.path + ": ")) << c.name;
    // Nothing to measure or draw with: the desktop's stand-ins.
    EXPECT_EQ(r.Measurer().Width("text", 40, false, false), 0) << c.name;
    EXPECT_FLOAT_EQ(r.Measurer().LineHeight(40), 48) << c.name;
    const eng::RichText text = eng::ParseRichText("text", {1, 1, 1, 1});
    const eng::TextLayout layout = eng::LayOutText(text, {}, r.Measurer());
    plat::RgbaBitmap out;
    EXPECT_FALSE(r.Draw(text, layout, 40, 1, out)) << c.name;
  }
  // And the whole font, after all that, opens.
  plat::StbTextRasterizer r;
  EXPECT_TRUE(r.Open(tmp.Put("whole.ttf", whole)));
}

}  // namespace
