/*
 * Loads pictures on first request and keeps them as textures by name. Pointers handed out stay
 * good until the cache is cleared, since map nodes don't move.
 */
#include "platform/sdl/image_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log.h"

namespace plat {

namespace {
// The first file that loads wins, with the folder itself tried before "images/".
SDL_Surface* LoadFirst(const std::string& folder, const std::string& name) {
  for (const char* dir : {"", "images/"})
    for (const char* ext : {"", ".png", ".jpg"}) {
      std::string path = folder + "/" + dir + name + ext;
      if (SDL_Surface* s = IMG_Load(path.c_str())) return s;
    }
  return nullptr;
}
}  // namespace

const GlTexture* ImageCache::Get(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    GlTexture t;
    SDL_Surface* s = LoadFirst(folder_, name);
    if (!s || !t.Upload(s)) eng::Log::Warn("image \"" + name + "\" not found in " + folder_);
    if (s) SDL_FreeSurface(s);
    // Failures are stored too, as an invalid texture, so the disk isn't searched again.
    it = textures_.emplace(name, std::move(t)).first;
  }
  return it->second.valid() ? &it->second : nullptr;
}

}  // namespace plat
