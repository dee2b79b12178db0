/*
 * Keeps the drawn texture of each text between frames. Both getters go through Lookup, which
 * compares the request with what the entry was built from and calls Rebuild on a difference;
 * EndFrame advances the frame count that ages entries and sweeps out old ones.
 */
#include "platform/gl/label_cache.h"

namespace plat {

namespace {
constexpr uint64_t kKeepFrames = 120;
}

void LabelCache::Rebuild(Entry& e, const eng::TextFormat& format) {
  ++rebuilds_;
  eng::RichText text = eng::ParseRichText(e.text, e.color);
  eng::TextLayout layout = eng::LayOutText(text, format, measurer_);
  e.drawn.bounds = TextBounds(layout);
  e.drawn.blockHeight = layout.height;
  e.drawn.lines = layout.lines;
  // The scratch bitmap is shared by all entries, so its pixels must be uploaded before the next
  // rebuild.
  e.empty = !text_.Draw(text, layout, format.fontSize, e.pixelsPerUnit, scratch_);
  if (!e.empty) {
    e.drawn.texture.Upload(scratch_.width, scratch_.height, scratch_.pixels.data());
  } else {
    // An empty text gives up its old texture, but the entry stays, so the same text is not laid
    // out again.
    e.drawn.texture.Release();
  }
}

const TextTexture* LabelCache::Lookup(Entry& e, const std::shared_ptr<bool>& life, const std::string& text,
                                      eng::Color color, const eng::TextFormat& format, float pixelsPerUnit) {
  e.lastUsed = frame_;
  // Entries are keyed by address, which a new label may reuse after an old one is gone; the
  // differing life token then forces a rebuild.
  if (e.life != life || e.text != text || !(e.color == color) || e.fontSize != format.fontSize ||
      e.boxWidth != format.boxWidth || e.wrap != format.wrap || e.align != format.align ||
      e.pixelsPerUnit != pixelsPerUnit) {
    e.life = life;
    e.text = text;
    e.color = color;
    e.fontSize = format.fontSize;
    e.boxWidth = format.boxWidth;
    e.wrap = format.wrap;
    e.align = format.align;
    e.pixelsPerUnit = pixelsPerUnit;
    Rebuild(e, format);
  }
  return e.empty ? nullptr : &e.drawn;
}

const TextTexture* LabelCache::Get(const eng::RichTextLabel& label, const eng::UiFrame& frame, float pixelsPerUnit) {
  return Lookup(entries_[&label], label.LifeToken(), label.text, label.color, eng::LabelFormat(label, frame),
                pixelsPerUnit);
}

const TextTexture* LabelCache::GetPlain(int key, const std::string& text, float fontSize, float boxWidth,
                                        eng::Color color) {
  // One token shared by all plain texts, so the life comparison differs only for a fresh entry.
  static const std::shared_ptr<bool> kAlways = std::make_shared<bool>(true);
  eng::TextFormat format{fontSize, boxWidth, true, eng::RichTextLabel::Align::Left};
  return Lookup(plain_[key], kAlways, text, color, format, 1);
}

void LabelCache::EndFrame() {
  ++frame_;
  // Sweeping every 60th frame means an unused entry goes 121 to 180 frames after its last use.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    bool dead = !it->second.life || !*it->second.life || frame_ - it->second.lastUsed > kKeepFrames;
    it = dead ? entries_.erase(it) : std::next(it);
  }
  for (auto it = plain_.begin(); it != plain_.end();)
    it = frame_ - it->second.lastUsed > kKeepFrames ? plain_.erase(it) : std::next(it);
}

}  // namespace plat
