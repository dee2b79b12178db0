/*
 * Opens the two pop-ups in different ways. The one-button notice is filled in first and activated
 * last, with the page below still current; the double-button question is made current before
 * anything else. Both turn disabled canvases back on and return null if their page is not found or
 * has another class.
 */
#include "engine/log.h"
#include "flow/manager_flow_base.h"
#include "flow/page_popup_double_button.h"
#include "flow/page_popup_one_button.h"

namespace aed {

IInteractive* Manager_Flow_Base::OpenOneButtonPopUp(const std::string& textTitleAddress,
                                                    const std::string& textDescriptionAddress,
                                                    const std::string& extraText, std::function<void()> onClickOk,
                                                    PageT backPage, bool isError, ImageName imageAttachment) {
  eng::Log::Warn("BLACK SCREEN DEBUG: START POPUP PAGE! ");
  if (areAllRootsDisabled) ActivateAllRoots();
  IInteractive* found = InteractiveI(PageT::Popup_OneButton);
  auto* popup = dynamic_cast<Page_PopUpOneButton*>(found);
  if (!popup) {
    eng::Log::Error("Page to OPEN in OPEN POPUP ONE not found  name = " + ToString(PageT::Popup_OneButton));
    return nullptr;
  }
  popup->OverrideText(textTitleAddress, textDescriptionAddress, extraText, isError);
  popup->ActivateAttachmentImage(imageAttachment);
  // Opened over Settings with none, the pop-up gets Settings as its back page.
  popup->SetbackPage(backPage == PageT::none ? _currentPage : backPage);
  popup->AddOnClick(std::move(onClickOk));
  // This refreshes the page below, so it precedes the pop-up's own Activate, which then applies
  // the pop-up's root and bars.
  SwitchCanvasRoot(CanvasRoots, false);
  popup->Activate();
  return popup;
}

IInteractive* Manager_Flow_Base::OpenDoubleButtonPopUp(const std::string& textTitleAddress,
                                                       const std::string& textDescriptionAddress,
                                                       std::function<void()> onConfirmClick,
                                                       std::function<void()> onDeny, PageT backPage,
                                                       const std::string& extraText) {
  if (areAllRootsDisabled) ActivateAllRoots();
  IInteractive* found = InteractiveI(PageT::Popup_DoubleButton);
  auto* popup = dynamic_cast<Page_PopUpDoubleButton*>(found);
  if (!popup) {
    eng::Log::Error("Page to OPEN in OPEN POP UP DOUBLE not found  name = " + ToString(PageT::Popup_DoubleButton));
    return nullptr;
  }
  // Recorded before the canvas refresh at the end, which reopens whichever page is current: this
  // way it is the question, not the page beneath it.
  SetCurrentPageOpen(PageT::Popup_DoubleButton);
  popup->Activate();
  // Asked again while it is open (the viewer's close mark over its own
  // question): it still goes back to the page it was opened over, never to itself.
  if (backPage != PageT::none && backPage != PageT::Popup_DoubleButton) popup->SetbackPage(backPage);
  popup->OverrideText(textTitleAddress, textDescriptionAddress, extraText);
  // Replaces both callbacks, so none is left from an earlier question.
  popup->AddOnClick(std::move(onConfirmClick), std::move(onDeny));
  SwitchCanvasRoot(CanvasRoots, false);
  return popup;
}

}  // namespace aed
