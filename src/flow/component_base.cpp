/*
 * Ties a bar to the flow manager through the IComponent found on the same object, initialised in
 * Awake and registered in Start.
 */
#include "flow/component_base.h"

#include "engine/log.h"
#include "flow/interfaces.h"
#include "flow/manager_flow_base.h"

namespace aed {

void Component::Awake() {
  if (IComponent* self = object().GetComponent<IComponent>())
    self->Init();
  else
    eng::Log::Info("Errror missing Interface on thisPage");
}

void Component::Start() {
  IComponent* self = object().GetComponent<IComponent>();
  if (!self) {
    eng::Log::Info("Errror missing Interface on thisPage");
    return;
  }
  // Without a live manager the bar stays unregistered, so SetComponent does not reach it.
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->Register(self);
}

void Component::Deactivate() {
  if (eng::Object* v = roots.GetVRElement()) v->SetActive(false);
  if (eng::Object* m = roots.GetMobileElement()) m->SetActive(false);
}

}  // namespace aed
