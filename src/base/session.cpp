/*
 * Gives the folders below the application manager free functions to reach the live session. Each
 * asks Live anew, so a destroyed session is noticed at the next call; without one, queries give
 * defaults and actions do nothing.
 */
#include "base/session.h"

#include "base/live_slot.h"

namespace aed {

Session* Session::Live() { return LiveSlot<Session>().get(); }
void Session::SetLive(eng::Ref<Session> session) { LiveSlot<Session>() = std::move(session); }

DeviceT CurrentDevice() {
  Session* s = Session::Live();
  return s ? s->Device() : DeviceT::none;
}

LanguageT CurrentLanguage() {
  Session* s = Session::Live();
  return s ? s->Selection().language : LanguageT::en;
}

ScenarioT CurrentScenario() {
  Session* s = Session::Live();
  return s ? s->Selection().scenario : ScenarioT::none;
}

VideoFilter& CurrentSelection() {
  // One static object serves all such calls, so the returned reference stays valid and writes to
  // it persist.
  static VideoFilter detached;  // only reached before the manager exists
  Session* s = Session::Live();
  return s ? s->Selection() : detached;
}

void AddToRefreshable(eng::Ref<ITextUIElement> text) {
  if (Session* s = Session::Live()) s->RegisterText(std::move(text));
}

void ReturnToMenu() {
  if (Session* s = Session::Live()) s->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
}

}  // namespace aed
