#pragma once
#include <memory>
#include <string>

#include "platform/gl/text_rasterizer.h"
#include "platform/sdl/ttf_text.h"

namespace plat {

// The desktop's texts: SDL2_ttf on one typeface, bold and italic made by it
// from the regular face. Needs TTF_Init before Open.
class SdlTextRasterizer : public TextRasterizer {
 public:
  SdlTextRasterizer() : measurer_(fonts_) {}
  bool Open(const std::string& fontPath) override { return fonts_.Open(fontPath); }
  const eng::TextMeasurer& Measurer() const override { return measurer_; }
  bool Draw(const eng::RichText& text, const eng::TextLayout& layout, float fontSize, float pixelsPerUnit,
            RgbaBitmap& out) override;

 private:
  FontSet fonts_;
  TtfMeasurer measurer_;
};

}  // namespace plat
