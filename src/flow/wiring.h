#pragma once
#include "base/debug_manager.h"
#include "base/enums.h"
#include "base/session.h"
#include "base/video_filter.h"
#include "engine/ref.h"
#include "flow/navigation.h"

namespace aed {

class DownloadManager;

// What a scene builder hands each part it makes, so that no part reaches a
// class-wide instance: the run's session, the scene's navigation (pages,
// bars, pop-ups), the content client and the debug switch. Each handle reads
// as empty once its object is gone, as a run without it would.
struct Wiring {
  eng::Ref<Session> session;
  eng::Ref<Navigation> navigation;
  eng::Ref<DownloadManager> content;
  eng::Ref<DebugManager> debug;

  // The session's answers, and those of a run that has none.
  DeviceT Device() const;
  LanguageT Language() const;
  ScenarioT Scenario() const;
  VideoFilter& Selection() const;
  bool Debugging() const { return debug && debug->isDebugOn; }
};

}  // namespace aed
