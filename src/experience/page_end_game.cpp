/*
 * Fills the closing page with a run's rating and handles its two buttons, which both load a scene
 * through the session. Populate writes the texts and asks for the earlier best, which may arrive
 * later; the buttons also set the viewer restart flag that the next start reads.
 */
#include "experience/page_end_game.h"

#include "audio/audio_manager.h"
#include "base/not_implemented.h"
#include "base/session.h"
#include "engine/ref.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_EndGame::Init() {
  Show();
  BasicPage::Init();
  restartButton.Init(PageAction(this, &Page_EndGame::ChooseRestartButton));
  goHomeBtn.Init(PageAction(this, &Page_EndGame::ChoseGoHome));
  restartBtnText.RefreshText();
  goMenuBtnText.RefreshText();
  previousBestText.RegisterText(*this);
}

void Page_EndGame::Activate() {
  BasicPage::Activate();
  AudioManager::PlayAudioClip(SoundNameT::FinalFeedback);
}

void Page_EndGame::Populate(const EndGameTexts& EndPoints) {
  resultText.SetUpText(EndPoints.s1, "");
  descriptionText.SetUpText(EndPoints.s2, "");
  resultText.AddStringToText("\n" + EndPoints.s3);
  // Cleared first, so that no old figure stands while the answer is awaited.
  ShowPreviousBest(std::nullopt);
  if (previousBest)
    previousBest([page = eng::Ref<Page_EndGame>(this)](std::optional<int> percent) {
      if (page) page->ShowPreviousBest(percent);
    });
}

void Page_EndGame::ShowPreviousBest(std::optional<int> percent) {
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

void Page_EndGame::ChooseRestartButton() {
  Session* session = wiring.session.get();
  if (!session) return;
  // Lets the next start in the viewer skip the set-up pop-ups.
  if (wiring.Device() == DeviceT::Cardboard) session->SetViewerRestart(true);
  session->LoadScene(SceneT::_2_MainScene, DeviceT::none);
}

void Page_EndGame::ChoseGoHome() {
  Session* session = wiring.session.get();
  if (!session) return;
  // Drops a restart still noted, so a later run in the viewer begins with its set-up.
  session->SetViewerRestart(false);
  session->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
}

}  // namespace aed
