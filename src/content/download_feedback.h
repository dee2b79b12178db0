#pragma once
#include <functional>
#include <string>

namespace aed {

// What the content client tells the user and the application manager. Each
// does nothing when its receiver is not in the scene.

// The no-connection error pop-up with a code ("Err:000", "Err:A1: 404").
void OpenNoConnectionPopUp(const std::string& extraText, std::function<void()> onClickOk);
// The error pop-up for too little free space, over the current page.
void OpenNoSpacePopUp(const std::string& extraText);
// The error pop-up for a data folder that cannot be written, over the current page.
void OpenUnwritableStorePopUp(const std::string& extraText);
// The error pop-up for a selection the database cannot serve.
void OpenNoVideoPopUp();

void SwitchToDaeSelector();
void ClearIsDownloading();

}  // namespace aed
