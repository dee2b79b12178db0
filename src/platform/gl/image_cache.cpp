/*
 * Loads pictures by name on first request and keeps the outcome, found or not, for later calls.
 */
#include "platform/gl/image_cache.h"

#include "engine/log.h"

namespace plat {

namespace {
bool DecodeFirst(PictureDecoder& decoder, const std::string& folder, const std::string& name, RgbaBitmap& out) {
  // The folder itself comes before "images/", and in each the bare name before .png and .jpg; the
  // first file that decodes wins.
  for (const char* dir : {"", "images/"})
    for (const char* ext : {"", ".png", ".jpg"})
      if (decoder.Decode(folder + "/" + dir + name + ext, out)) return true;
  return false;
}
}  // namespace

const GlTexture* ImageCache::Get(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    GlTexture t;
    RgbaBitmap picture;
    if (DecodeFirst(decoder_, folder_, name, picture) && picture.width > 0 && picture.height > 0)
      t.Upload(picture.width, picture.height, picture.pixels.data());
    else
      eng::Log::Warn("image \"" + name + "\" not found in " + folder_);
    // A failed load is stored as an invalid texture, so it is neither tried nor logged again until
    // Clear.
    it = textures_.emplace(name, std::move(t)).first;
  }
  return it->second.valid() ? &it->second : nullptr;
}

}  // namespace plat
