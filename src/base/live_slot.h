#pragma once
#include "engine/ref.h"

namespace aed {

// The one live implementation of an interface the folders below its
// implementer reach: empty until it is set and once its object is destroyed.
template <class Interface>
eng::Ref<Interface>& LiveSlot() {
  static eng::Ref<Interface> live;
  return live;
}

}  // namespace aed
