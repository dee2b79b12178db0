#pragma once
#include "app/driver/driver_target.h"
#include "engine/xr_session.h"

namespace aed::driver {

// The headless viewer's close mark, pressed by the script's close-viewer: the
// next frame's updates see the press.
class HeadlessCloseMark : public DriverTarget {
 public:
  explicit HeadlessCloseMark(eng::HeadlessXrSession& xr) : xr_(xr) {}
  HookResult CloseViewer() override {
    xr_.PressCloseButton();
    return HookResult::Done();
  }

 private:
  eng::HeadlessXrSession& xr_;
};

}  // namespace aed::driver
