#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {

// The listeners a gaze control keeps on a gaze target while it is active:
// its over, out and click handlers, called only while the control lives.
class GazeSubscription {
 public:
  template <class Self>
  void Subscribe(GazeTarget* target, Self* self, void (Self::*over)(Vec3), void (Self::*out)(), void (Self::*click)());
  void Unsubscribe();
  bool IsSubscribed() const { return static_cast<bool>(target_); }

 private:
  Ref<GazeTarget> target_;
  ListenerId over_ = 0, out_ = 0, click_ = 0;
};

// A control's share of the scene's reticle while the gaze is on it.
// Over: only `click` is listened to from now on (the control looked at last
// is the only one that can click), and the fill starts as a routine of
// `owner`, its handle kept in `fill`. Without a reticle nothing happens.
void StartGazeSelection(Component& owner, ListenerId& reticleClick, RoutineHandle& fill, std::function<void()> click);
// The same with owner's own click handler, called only while owner lives.
template <class Self>
void StartGazeSelection(Self& owner, ListenerId& reticleClick, RoutineHandle& fill, void (Self::*click)()) {
  StartGazeSelection(static_cast<Component&>(owner), reticleClick, fill, [ref = Ref<Self>(&owner), click] {
    if (Self* s = ref.get()) (s->*click)();
  });
}
// Out: its click is no longer listened to and, while the radial shows, the
// fill in `fill` stops and the radial hides.
void EndGazeSelection(const Component& owner, ListenerId reticleClick, RoutineHandle fill);

template <class Self>
void GazeSubscription::Subscribe(GazeTarget* target, Self* self, void (Self::*over)(Vec3), void (Self::*out)(),
                                 void (Self::*click)()) {
  Unsubscribe();
  if (!target) return;
  target_ = target;
  over_ = target->onOver.AddListener([ref = Ref<Self>(self), over](Vec3 p) {
    if (Self* s = ref.get()) (s->*over)(p);
  });
  out_ = target->onOut.AddListener([ref = Ref<Self>(self), out] {
    if (Self* s = ref.get()) (s->*out)();
  });
  click_ = target->onClick.AddListener([ref = Ref<Self>(self), click] {
    if (Self* s = ref.get()) (s->*click)();
  });
}

}  // namespace eng
