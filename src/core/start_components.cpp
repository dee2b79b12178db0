/*
 * Small components that act on waking: one keeps a single debug manager across scenes, one loads
 * the scene at position 1, and the others remove their own object, at once or after a delay.
 */
#include "core/start_components.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

eng::Ref<DebugManager> DebugManager::i;

void DebugManager::Awake() {
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
  engine().DontDestroyOnLoad(&object());
}

void StartLoader::Awake() {
  eng::Log::Error("CUSCINETTO");
  engine().scenes().Load(1);
}

void StartFakeCanvas::Awake() {
  Invoke(0.1, [this] { engine().Destroy(&object()); });
}

void DestroyOnCreate::Awake() { engine().Destroy(&object()); }

}  // namespace aed
