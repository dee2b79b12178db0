#pragma once
#include "base/video_filter.h"
#include "engine/component.h"

namespace aed {

// Developer aid on the application manager's object, inert unless debugging
// is on: imposes a selection so the experience scene can start directly.
class MainManagerCheat : public eng::Component {
 public:
  VideoFilter fakeData;

  void SetFakeData();
  void ResetFakeData();

  void Start() override;
  // While debugging: F7 SetFakeData(), F8 ResetFakeData().
  void Update() override;
};

}  // namespace aed
