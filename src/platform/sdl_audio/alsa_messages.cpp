#include "platform/sdl_audio/alsa_messages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

namespace plat {

namespace {

// The shapes of ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler;
// the library is the one SDL (or libmpv) already loaded, so it is looked up
// rather than linked.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaWithoutDevices() {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "alsa") != 0 || SDL_GetNumAudioDevices(0) > 0) return;
  void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
    set(&DropAlsaMessage);
  ::dlclose(alsa);  // only the reference taken above
}

}  // namespace plat
