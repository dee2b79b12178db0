#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/rich_text.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "platform/gl/gl_texture.h"
#include "platform/gl/rgba_bitmap.h"
#include "platform/gl/text_rasterizer.h"

namespace plat {

// A label's text drawn into a texture.
struct TextTexture {
  GlTexture texture;
  eng::UiRect bounds;  // the texture's extent in block units (x right, y down)
  float blockHeight = 0;
  std::vector<eng::TextLine> lines;  // block units
};

// One texture per label, rebuilt only when what it shows changes (text,
// colour, size, wrap width, alignment or pixel density). Textures of labels
// that are gone or have not been drawn for a while are freed.
class LabelCache {
 public:
  explicit LabelCache(TextRasterizer& text) : text_(text), measurer_(text.Measurer()) {}

  // Null when there is nothing to draw.
  const TextTexture* Get(const eng::RichTextLabel& label, const eng::UiFrame& frame, float pixelsPerUnit);
  // A plain text (the debug labels): `key` identifies the slot.
  const TextTexture* GetPlain(int key, const std::string& text, float fontSize, float boxWidth, eng::Color color);
  // Once a frame: frees what was not used recently.
  void EndFrame();
  size_t rebuilds() const { return rebuilds_; }

 private:
  struct Entry {
    std::shared_ptr<bool> life;
    std::string text;
    eng::Color color;
    float fontSize = 0, boxWidth = 0, pixelsPerUnit = 0;
    bool wrap = false;
    eng::RichTextLabel::Align align{};
    TextTexture drawn;
    bool empty = true;
    uint64_t lastUsed = 0;
  };
  void Rebuild(Entry& e, const eng::TextFormat& format);
  const TextTexture* Lookup(Entry& e, const std::shared_ptr<bool>& life, const std::string& text, eng::Color color,
                            const eng::TextFormat& format, float pixelsPerUnit);

  TextRasterizer& text_;
  const eng::TextMeasurer& measurer_;
  RgbaBitmap scratch_;  // kept between rebuilds
  std::unordered_map<const void*, Entry> entries_;
  std::unordered_map<int, Entry> plain_;
  uint64_t frame_ = 0;
  size_t rebuilds_ = 0;
};

}  // namespace plat
