/*
 * Starts a two-second tween of the layout's spacing in Awake, from its present value; without a
 * layout it only logs a warning.
 */
#include "ui/languages_anim.h"

#include "engine/layout_group.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/tween.h"

namespace aed {

void LanguagesAnim::Awake() {
  eng::HorizontalLayoutGroup* layout = GetComponent<eng::HorizontalLayoutGroup>();
  if (!layout) {
    eng::Log::Warn("LanguagesAnim: no horizontal layout on " + name());
    return;
  }
  // The tween's callbacks run after Awake has returned, so they hold a reference they can test
  // instead of the raw pointer.
  eng::Ref<eng::HorizontalLayoutGroup> ref(layout);
  eng::TweenValue([ref] { return ref ? ref->spacing : 0.0f; },
                  [ref](float v) {
                    if (ref) ref->spacing = v;
                  },
                  kEndSpacing, kSeconds)
      ->SetTarget(layout->LifeToken());
}

}  // namespace aed
