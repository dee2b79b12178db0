/*
 * Shows one icon of a set, either by swapping the picture of a single image or by hiding all icon
 * objects and showing the chosen one. Indexes are checked before anything changes.
 */
#include "ui/icons_collector.h"

#include "engine/log.h"

namespace aed {

namespace {

template <class List>
bool InRange(const List& list, int index, const char* what, const std::string& owner) {
  // The negative test comes first, since the cast would turn -1 into a huge size.
  if (index >= 0 && static_cast<size_t>(index) < list.size()) return true;
  eng::Log::Error(std::string("IconsCollector ") + what + " index " + std::to_string(index) + " out of range on " +
                  owner);
  return false;
}

}  // namespace

void IconsCollector::ActivateOneIcon(int index) {
  if (IsSwitchImage) {
    // An empty name means no picture for that index, so the current one stays.
    if (index < 0 || static_cast<size_t>(index) >= images.size() || images[index].empty()) return;
    if (eng::UiImage* image = target.get()) image->texture = images[index];
    return;
  }
  // Checked before hiding: a bad index must not leave the set with no icon.
  if (!InRange(icons, index, "icon", name())) return;
  for (const auto& icon : icons)
    if (eng::Object* o = icon.get(); o && o->activeSelf()) o->SetActive(false);
  // An empty entry in the list is tolerated, but choosing it leaves every icon hidden.
  if (eng::Object* shown = icons[index].get()) shown->SetActive(true);
}

void IconsCollector::UpdateText(int index, const std::string& value) {
  if (IsSwitchImage) return;
  if (!InRange(texts, index, "text", name())) return;
  if (eng::RichTextLabel* label = texts[index].get()) label->text = value;
}

}  // namespace aed
