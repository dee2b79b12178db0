#pragma once
#include "base/debug_manager.h"
#include "base/video_filter.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// Developer aid on the application manager's object, inert unless debugging
// is on: imposes a selection so the experience scene can start directly.
class MainManagerCheat : public eng::Component {
 public:
  VideoFilter fakeData;
  // The debug switch, handed by the splash builder.
  eng::Ref<DebugManager> debug;

  void SetFakeData();
  void ResetFakeData();

  void Start() override;
  // While debugging: F7 SetFakeData(), F8 ResetFakeData().
  void Update() override;

 private:
  bool Debugging() const;
};

}  // namespace aed
