#include "experience/answer.h"

#include "core/start_components.h"
#include "engine/log.h"

namespace aed {

void Answer::Awake() {
  eng::Log::Info("AWAKE : " + name());
  btn = GetComponent<eng::UiButton>();
  // The viewer's gaze target is looked for here once gaze input exists.
  isVRIneraction = false;
  if (!btn && !isVRIneraction && DebugManager::IsDebugOn()) eng::Log::Error("Wrong Answer Settings! no button trigger");
}

}  // namespace aed
