/*
 * Shows the final result and routes the two buttons that leave it. Populate fills in the texts and
 * asks previousBest for an earlier score, which comes back through a callback and ends in
 * ShowPreviousBest. Both buttons go through the session, setting its viewer-restart flag before a
 * scene is loaded.
 */
#include "experience/page_endagame.h"

#include "audio/audio_manager.h"
#include "base/not_implemented.h"
#include "base/session.h"
#include "engine/ref.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_Endagame::Init() {
  Show();
  BasicPage::Init();
  restartButton.Init(PageAction(this, &Page_Endagame::ChooseRestartButton));
  goHomeBtn.Init(PageAction(this, &Page_Endagame::ChoseGoHome));
  restartBtnText.RefreshText();
  goMenuBtnText.RefreshText();
  previousBestText.RegistText(*this);
}

void Page_Endagame::Activate() {
  BasicPage::Activate();
  AudioManager::PlayAudioClip(SoundNameT::FinalFeedback);
}

void Page_Endagame::Populate(const DoubleString& EndPoints) {
  resultText.SetUpText(EndPoints.s1, "");
  descriptionText.SetUpText(EndPoints.s2, "");
  resultText.AddStringToText("\n" + EndPoints.s3);
  // Clears the line before asking, so a score from an earlier showing does not stay if the answer
  // comes late or not at all.
  ShowPreviousBest(std::nullopt);
  if (previousBest)
    previousBest([page = eng::Ref<Page_Endagame>(this)](std::optional<int> percent) {
      // The reference is checked because the page may be gone by the time the answer arrives.
      if (page) page->ShowPreviousBest(percent);
    });
}

// Without a value the key, the added text and the labels themselves are emptied; with one, 80 is
// appended to the key's text as " 80%".
void Page_Endagame::ShowPreviousBest(std::optional<int> percent) {
  if (!percent) {
    previousBestText.textAddress.clear();
    previousBestText.addText.clear();
    for (eng::Object* label : previousBestText.GetObjects()) label->GetComponent<eng::RichTextLabel>()->text.clear();
    return;
  }
  previousBestText.textAddress = kPreviousBestKey;
  previousBestText.addText = " " + std::to_string(*percent) + "%";
  previousBestText.RefreshText();
}

void Page_Endagame::ChooseRestartButton() {
  Session* session = wiring.session.get();
  if (!session) return;
  if (wiring.Device() == DeviceT::CardbBoard) session->SetViewerRestart(true);
  session->LoadScene(SceneT::_2_MainScene, DeviceT::none);
}

void Page_Endagame::ChoseGoHome() {
  Session* session = wiring.session.get();
  if (!session) return;
  // Clears what an earlier restart in the viewer may have set, so the flag does not follow the
  // user into the menu.
  session->SetViewerRestart(false);
  session->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
}

}  // namespace aed
