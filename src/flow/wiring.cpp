/*
 * Asks the session anew on each call, so answers follow its changes; the detached filter is one
 * shared object, and writes to it persist between callers.
 */
#include "flow/wiring.h"

namespace aed {

DeviceT Wiring::Device() const { return session ? session->Device() : DeviceT::none; }

LanguageT Wiring::Language() const { return session ? session->Selection().language : LanguageT::en; }

ScenarioT Wiring::Scenario() const { return session ? session->Selection().scenario : ScenarioT::none; }

VideoFilter& Wiring::Selection() const {
  static VideoFilter detached;  // only reached without a session
  return session ? session->Selection() : detached;
}

}  // namespace aed
