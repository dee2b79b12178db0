#pragma once
#include <functional>
#include <optional>

#include "engine/viewer_profile.h"

namespace plat {

// The viewer the stereo view is drawn for, and where another one comes from
// while the application runs: the configuration read again (a user who sets
// up another headset edits it). The XR session answers HasNewDeviceParams
// and ReloadDeviceParams from here.
class ViewerProfiles {
 public:
  // Reads the configured viewer again; nullopt when it cannot be read (the
  // reader has said why), which keeps the current one.
  using Reader = std::function<std::optional<eng::ViewerProfile>()>;

  explicit ViewerProfiles(eng::ViewerProfile configured = {}, Reader reread = {})
      : current_(configured), reread_(std::move(reread)) {}

  const eng::ViewerProfile& current() const { return current_; }
  // The configured viewer is another than the current one (read again now).
  bool HasNew() const;
  // The configured viewer becomes the current one.
  void Reload();

 private:
  eng::ViewerProfile current_;
  Reader reread_;
  mutable std::optional<eng::ViewerProfile> read_;  // the last one read
};

}  // namespace plat
