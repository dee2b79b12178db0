/*
 * Turns the kind of each bar button into an application-wide action and shows the buttons a page
 * asks for. Init binds each button through SharedAction, which builds an action on first use and
 * hands the same one to later bars. The actions hold no bar: they look up the live session or flow
 * when pressed and do nothing if there is none. Visibility is separate from binding, and is set
 * again by each ActivateWithComponentElement call.
 */
#include "experience/bottom_bar.h"

#include <algorithm>
#include <array>
#include <memory>

#include "audio/audio_manager.h"
#include "base/fixed_texts.h"
#include "base/not_implemented.h"
#include "base/session.h"
#include "engine/log.h"
#include "experience/experience_flow.h"
#include "flow/manager_flow_base.h"

namespace aed {

namespace {

void SwitchDeviceTo(DeviceT device) {
  if (Session* session = Session::Live()) session->SwitchDevice(device);
}

void SetLanguage(LanguageT language) {
  if (Session* session = Session::Live()) session->SetLanguage(language);
}

void OpenSettings() {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SwitchPage(PageT::Settings);
}

void GoBack() {
  Manager_Flow_Base* flow = Manager_Flow_Base::i.get();
  if (!flow) return;
  // The page itself decides where back leads; with no page object the switch goes to PageT::none.
  IPage* current = Manager_Flow_Base::PageI(flow->currentPage());
  flow->SwitchPage(current ? current->BackPage() : PageT::none);
}

// Pauses the experience (when one runs) and asks whether to leave for the
// menu; "no" goes back to `resume` and carries on.
void ConfirmExit(Manager_Flow_Base& flow, PageT resume) {
  // Playback stops before the popup opens, and only the "no" callback restarts it.
  ExperienceFlow::PauseFlow();
  flow.CloseCurrentPage();
  flow.OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION", ReturnToMenu, [] { ExperienceFlow::playFlow(); },
      resume, "");
}

void GoMenu() {
  Manager_Flow_Base* flow = Manager_Flow_Base::i.get();
  if (!flow) return;
  // Read before ConfirmExit closes the current page, so that "no" can return to it.
  const PageT resume = flow->currentPage();
  AudioManager::StopAudioClip(SoundNameT::QuestionTimer);
  ConfirmExit(*flow, resume);
}

void GoMenu2() {
  Manager_Flow_Base* flow = Manager_Flow_Base::i.get();
  if (!flow) return;
  eng::Log::Warn("VIDEO PAUSED");
  AudioManager::StopAudioClip(SoundNameT::QuestionTimer);
  // Here "no" returns to the flow's last page, where GoMenu returns to the current one.
  ConfirmExit(*flow, flow->GetLastPage());
}

Action MakeAction(element kind) {
  switch (kind) {
    case element::switchMobile: return [] { SwitchDeviceTo(DeviceT::SmartPhone); };
    case element::switchVR: return [] { SwitchDeviceTo(DeviceT::Cardboard); };
    case element::Settings: return OpenSettings;
    case element::backpage: return GoBack;
    case element::goMenu: return GoMenu;
    case element::goMenu2: return GoMenu2;
    case element::ItaLang: return [] { SetLanguage(LanguageT::it); };
    case element::engLang: return [] { SetLanguage(LanguageT::en); };
    case element::none: break;
  }
  return nullptr;
}

// Sized by engLang: a kind numbered after it falls outside the table and gets no action.
constexpr size_t kKinds = static_cast<size_t>(element::engLang) + 1;

}  // namespace

const Action* BottomBar::SharedAction(element kind) {
  // One action per kind for every bar of the run, made on first use.
  static std::array<std::unique_ptr<Action>, kKinds> shared;
  // A negative kind would wrap to a huge index, which the range check below rejects.
  const auto index = static_cast<size_t>(kind);
  if (kind == element::none || index >= kKinds) return nullptr;
  // Entries are never reset, so a returned pointer stays valid for later callers.
  if (!shared[index]) shared[index] = std::make_unique<Action>(MakeAction(kind));
  return shared[index].get();
}

// A button with no kind or no action is logged and left unbound, and the remaining buttons are
// still bound.
void BottomBar::Bind(Element& button) {
  if (button.name == element::none) {
    eng::Log::Error("NOT Assigned nameObj " + name());
    return;
  }
  const Action* action = SharedAction(button.name);
  if (!action) {
    eng::Log::Error("NOT implemented name " + ToString(button.name));
    return;
  }
  button.Init(*action);
}

void BottomBar::Init() {
  // Roots are switched before the buttons and captions are set up.
  Manager_Flow_Base::SwitchRoot(roots);
  for (Element& button : elements) Bind(button);
  for (SimpleTextElement& caption : captions) {
    caption.RegisterText(*this);
    caption.RefreshText();
  }
}

void BottomBar::Activate() { Manager_Flow_Base::SwitchRoot(roots); }

void BottomBar::Deactivate() { Component::Deactivate(); }

void BottomBar::SwitchMode() { throw NotImplementedError("BottomBar::SwitchMode"); }

eng::Object* BottomBar::GetObject() { throw NotImplementedError("BottomBar::GetObject"); }

// Shows a button only if its kind is wanted and its own isActive is set. With {Settings, backpage}
// wanted, a goMenu button is hidden, and so is a Settings button whose isActive is false. Buttons
// without an object in the current mode are skipped.
void BottomBar::ActivateWithComponentElement(const std::vector<element>& wanted) {
  Manager_Flow_Base::SwitchRoot(roots);
  for (Element& button : elements) {
    eng::Object* o = button.GetObjectByMode();
    if (!o) continue;
    const bool listed = std::find(wanted.begin(), wanted.end(), button.name) != wanted.end();
    o->SetActive(listed && button.isActive);
  }
}

// True as soon as one wanted kind has an object in the current mode. The first button of a kind
// answers for it, isActive is not considered, and an empty list gives false.
bool BottomBar::ThereAreValidElements(const std::vector<element>& wanted) {
  for (element kind : wanted) {
    auto first = std::find_if(elements.begin(), elements.end(), [kind](const Element& b) { return b.name == kind; });
    if (first != elements.end() && first->GetObjectByMode()) return true;
  }
  return false;
}

}  // namespace aed
