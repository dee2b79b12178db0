/*
 * Small components that act from Awake: one loads a scene, two destroy the object they sit on.
 */
#include "core/start_components.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace aed {

void StartLoader::Awake() {
  eng::Log::Error("CUSCINETTO");
  engine().scenes().Load(1);
}

void StartFakeCanvas::Awake() {
  Invoke(0.1, [this] { engine().Destroy(&object()); });
}

void DestroyOnCreate::Awake() { engine().Destroy(&object()); }

}  // namespace aed
