/*
 * HasNew rereads the configured viewer and keeps the result; Reload adopts it, reading first only
 * if there is none.
 */
#include "platform/sdl/viewer_profiles.h"

namespace plat {

bool ViewerProfiles::HasNew() const {
  if (!reread_) return false;
  if (std::optional<eng::ViewerProfile> p = reread_()) read_ = p;
  return read_ && !(*read_ == current_);
}

void ViewerProfiles::Reload() {
  if (!read_) HasNew();
  if (read_) current_ = *read_;
}

}  // namespace plat
