/*
 * Turns a message name into a member-function pointer and calls it, in index order, on the enabled
 * components that are receivers.
 */
#include "ui/pointer_messages.h"

#include "engine/component.h"
#include "engine/object.h"

namespace aed {

namespace {

using Handler = void (PointerMessageReceiver::*)();

// The match is exact and case-sensitive; null marks an unknown name.
Handler HandlerOf(std::string_view message) {
  if (message == "OnPointerEnter") return &PointerMessageReceiver::OnPointerEnter;
  if (message == "OnPointerExit") return &PointerMessageReceiver::OnPointerExit;
  if (message == "OnPointerClick") return &PointerMessageReceiver::OnPointerClick;
  return nullptr;
}

}  // namespace

void SendPointerMessage(eng::Object& target, std::string_view message) {
  const Handler handler = HandlerOf(message);
  if (!handler) return;
  // By index: a receiver may add components while it answers.
  for (size_t i = 0; i < target.ComponentCount(); ++i) {
    eng::Component* c = target.ComponentAt(i);
    if (c->IsPendingDestroy() || !c->enabled()) continue;
    // The call through the pointer is still virtual, so a receiver's override runs.
    if (auto* receiver = dynamic_cast<PointerMessageReceiver*>(c)) (receiver->*handler)();
  }
}

}  // namespace aed
