/*
 * Keeps the first debug manager across scene loads and destroys the whole object of a later one.
 */
#include "base/debug_manager.h"

#include "engine/engine.h"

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

}  // namespace aed
