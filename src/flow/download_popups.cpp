#include "base/fixed_texts.h"
#include "base/session.h"
#include "flow/manager_flow_base.h"

namespace aed {

// The content client's news as pop-ups of this flow.

void Manager_Flow_Base::ShowNoConnection(const std::string& extraText, std::function<void()> onClickOk) {
  OpenOneButtonPopUp("P_POPUP_NOCONNECTION_TITLE", fixed::kNoConnectionDescriptionKey, extraText, std::move(onClickOk),
                     PageT::none, true, ImageName::none);
}

void Manager_Flow_Base::ShowNoSpace(const std::string& extraText) {
  OpenOneButtonPopUp("P_POPUP_SPACE_TITLE", "P_POPUP_SPACE_DESCRIPTION", extraText, nullptr, currentPage(), true,
                     ImageName::none);
}

void Manager_Flow_Base::ShowUnwritableStore(const std::string& extraText) {
  OpenOneButtonPopUp("P_POPUP_STORAGE_TITLE", "P_POPUP_STORAGE_DESCRIPTION", extraText, nullptr, currentPage(), true,
                     ImageName::none);
}

void Manager_Flow_Base::ShowNoVideo() {
  // Its text sends the trainee back to the menu: so does its OK.
  OpenOneButtonPopUp("P_POPUP_NOVIDEO_TITLE", fixed::kNoVideoDescriptionKey, "", ReturnToMenu, PageT::none, true,
                     ImageName::none);
}

void Manager_Flow_Base::ShowDaeSelector() { SwitchPage(PageT::DaeSelector); }

}  // namespace aed
