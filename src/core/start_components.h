#pragma once
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// Loads the menu scene (position 1) as soon as it is created.
class StartLoader : public eng::Component {
 public:
  void Awake() override;
};

// A stand-by canvas for the first instant of a scene: gone after 0.1 s.
class StartFakeCanvas : public eng::Component {
 public:
  void Awake() override;
};

// Objects that exist only for editing remove themselves at once.
class DestroyOnCreate : public eng::Component {
 public:
  void Awake() override;
};

}  // namespace aed
