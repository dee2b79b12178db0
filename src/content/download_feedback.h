#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"

namespace aed {

// What the content client tells the user. The flow of the scene on show
// implements it, so that the content, below the flow, names none of its pages.
class DownloadFeedback {
 public:
  virtual ~DownloadFeedback() = default;
  virtual void ShowNoConnection(const std::string& extraText, std::function<void()> onClickOk) = 0;
  virtual void ShowNoSpace(const std::string& extraText) = 0;
  virtual void ShowUnwritableStore(const std::string& extraText) = 0;
  virtual void ShowNoVideo() = 0;
  virtual void ShowDaeSelector() = 0;

  // The flow of the scene on show; empty between scenes.
  static DownloadFeedback* Live();
  static void SetLive(eng::Ref<DownloadFeedback> feedback);
};

// Each does nothing when its receiver is not in the scene.

// The no-connection error pop-up with a code ("Err:000", "Err:A1: 404").
void OpenNoConnectionPopUp(const std::string& extraText, std::function<void()> onClickOk);
// The error pop-up for too little free space, over the current page.
void OpenNoSpacePopUp(const std::string& extraText);
// The error pop-up for a data folder that cannot be written, over the current page.
void OpenUnwritableStorePopUp(const std::string& extraText);
// The error pop-up for a selection the database cannot serve.
void OpenNoVideoPopUp();

void SwitchToDaeSelector();

}  // namespace aed
