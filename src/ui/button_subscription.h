#pragma once
#include <string>

#include "engine/log.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// Runs self->*handler on every click of `button` while self lives; a missing
// button is logged with the control's object name.
template <class Self>
void SubscribeClick(const eng::Ref<eng::UiButton>& button, Self* self, void (Self::*handler)()) {
  if (!button) {
    eng::Log::Error("Button not found! objName = " + self->name());
    return;
  }
  button->onClick.AddListener([ref = eng::Ref<Self>(self), handler] {
    if (Self* s = ref.get()) (s->*handler)();
  });
}

}  // namespace aed
