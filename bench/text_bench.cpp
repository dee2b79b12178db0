// Texts of a page built again (a language switch): a paragraph laid out with
// each back end's measure and drawn into its bitmap, by the desktop's SDL_ttf
// and by stb_truetype (the browser's), at one and two pixels a unit.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/rich_text.h"
#include "platform/sdl/sdl_text_rasterizer.h"
#include "platform/stb/stb_text_rasterizer.h"

namespace {

constexpr const char* kParagraph =
    "aed360 teaches the use of an automated external defibrillator (AED) through interactive 360-degree "
    "videos. Perché è così? Già, più tardi: premi “Avvia” per iniziare l’addestramento. Check your "
    "internet connection (Wi-Fi or mobile data) and try again.";

template <typename Rasterizer>
void LayOutAndDraw(benchmark::State& state) {
  TTF_Init();
  {
    auto r = std::make_unique<Rasterizer>();
    if (!r->Open(plat::kUiFontPath)) {
      state.SkipWithError("the UI font is not installed");
      return;
    }
    const float pixelsPerUnit = float(state.range(0));
    const eng::RichText text = eng::ParseRichText(kParagraph, {0, 0, 0, 1});
    eng::TextFormat format;
    format.fontSize = 42;
    format.boxWidth = 820;
    plat::RgbaBitmap out;
    for (auto _ : state) {
      const eng::TextLayout layout = eng::LayOutText(text, format, r->Measurer());
      benchmark::DoNotOptimize(r->Draw(text, layout, format.fontSize, pixelsPerUnit, out));
      benchmark::DoNotOptimize(out.pixels.data());
    }
  }
  TTF_Quit();
}

void BM_SdlTtfParagraph(benchmark::State& state) { LayOutAndDraw<plat::SdlTextRasterizer>(state); }
void BM_StbParagraph(benchmark::State& state) { LayOutAndDraw<plat::StbTextRasterizer>(state); }
BENCHMARK(BM_SdlTtfParagraph)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbParagraph)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
