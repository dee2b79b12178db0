#include "content/download_feedback.h"

#include "core/main_manager.h"
#include "flow/manager_flow_base.h"

namespace aed {

void OpenNoConnectionPopUp(const std::string& extraText, std::function<void()> onClickOk) {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get())
    flow->OpenOneButtonPopUp("P_POPUP_NOCONNECTION_TITLE", "P_POPUP_NOCONNECTION_DESRIPTION", extraText,
                             std::move(onClickOk), PageT::none, true, ImageName::none);
}

void OpenNoSpacePopUp(const std::string& extraText) {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get())
    flow->OpenOneButtonPopUp("P_POPUP_SPACE_TITLE", "P_POPUP_SPACE_DESCRIPTION", extraText, nullptr,
                             flow->currentPage(), true, ImageName::none);
}

void OpenUnwritableStorePopUp(const std::string& extraText) {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get())
    flow->OpenOneButtonPopUp("P_POPUP_STORAGE_TITLE", "P_POPUP_STORAGE_DESCRIPTION", extraText, nullptr,
                             flow->currentPage(), true, ImageName::none);
}

void OpenNoVideoPopUp() {
  // Its text sends the trainee back to the menu: so does its OK.
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get())
    flow->OpenOneButtonPopUp("P_POPUP_NOVIDEO_TITLE", "P_POPUP_NOVIDEO_DESCRITPION", "", ReturnToMenu, PageT::none,
                             true, ImageName::none);
}

void SwitchToDaeSelector() {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SwitchPage(PageT::DaeSelector);
}

void ClearIsDownloading() {
  if (MainManager* main = MainManager::i.get()) main->IsDownloading = false;
}

}  // namespace aed
