/*
 * Holds one live receiver in a slot and forwards the content client's messages to it. The free
 * functions look it up anew on each call, so a message goes to whichever receiver was set last.
 */
#include "content/download_feedback.h"

#include "base/live_slot.h"

namespace aed {

DownloadFeedback* DownloadFeedback::Live() { return LiveSlot<DownloadFeedback>().get(); }
void DownloadFeedback::SetLive(eng::Ref<DownloadFeedback> feedback) {
  LiveSlot<DownloadFeedback>() = std::move(feedback);
}

void OpenNoConnectionPopUp(const std::string& extraText, std::function<void()> onClickOk) {
  // With no receiver onClickOk is dropped unrun, so no caller may rely on it to finish its work.
  if (DownloadFeedback* feedback = DownloadFeedback::Live())
    feedback->ShowNoConnection(extraText, std::move(onClickOk));
}

void OpenNoSpacePopUp(const std::string& extraText) {
  if (DownloadFeedback* feedback = DownloadFeedback::Live()) feedback->ShowNoSpace(extraText);
}

void OpenUnwritableStorePopUp(const std::string& extraText) {
  if (DownloadFeedback* feedback = DownloadFeedback::Live()) feedback->ShowUnwritableStore(extraText);
}

void OpenNoVideoPopUp() {
  if (DownloadFeedback* feedback = DownloadFeedback::Live()) feedback->ShowNoVideo();
}

void SwitchToDaeSelector() {
  if (DownloadFeedback* feedback = DownloadFeedback::Live()) feedback->ShowDaeSelector();
}

}  // namespace aed
