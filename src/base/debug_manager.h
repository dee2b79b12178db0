#pragma once
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// The single debug switch; gates debug drawing only.
class DebugManager : public eng::Component {
 public:
  // The one live instance, kept across scene loads; the scene builders hand it on.
  static eng::Ref<DebugManager> i;
  bool isDebugOn = true;
  void Awake() override;
  // False when there is no debug manager.
  static bool IsDebugOn() { return i && i->isDebugOn; }
};

}  // namespace aed
