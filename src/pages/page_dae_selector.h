#pragma once
#include <string>

#include "base/enums.h"
#include "engine/event.h"
#include "flow/page.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// The AED model choice and the download gate: a stored model leads on to the
// device page, one not stored is downloaded with a progress panel.
class Page_DaeSelector : public Page, public IInteractive {
 public:
  // Icons of the icon set inside each model button member and the panel.
  static constexpr int kIconNotStored = 0;
  static constexpr int kIconDownloading = 1;
  static constexpr int kIconStored = 2;
  static constexpr int kProgressText = 0;
  static constexpr const char* kDownloadTextKey = "P_S_AED_TXT_DOWNLOAD";
  static constexpr const char* kModelTextKeyPrefix = "P_S_AED_DOWNLOAD";
  static constexpr const char* kStoredHintKey = "P_AED_STORED_HINT";

  SimpleElement daeZollBtn;
  SimpleElement daePhysioBtn;
  SimpleElement daePhilipsBtn;
  SimpleElement AbortDownloadBtn;
  SimpleElement downloadPanel;
  SimpleTextElement title;
  SimpleTextElement btnZoll;
  SimpleTextElement btnPhysio;
  SimpleTextElement btnPhilips;
  SimpleTextElement btnAbortDownload;
  SimpleTextElement downloadText;
  // Says what the stored mark means and that choosing the model starts it;
  // shown while a model shows it.
  SimpleTextElement storedHint;

  void Init() override;
  void OnDestroy() override;
  void Activate() override;
  void Deactivate() override { DeactivatePage(); }
  // Not supported: raises NotImplementedError.
  void SwitchMode() override;
  eng::Object* GetObject() override { return &object(); }

  void ChooseZoll();
  void ChoosePhysio();
  void ChoosePhilips();
  void ChooseAbort();
  // Shows on the model button whether the video of that model is stored for
  // the current scenario and language.
  void SetIcons(DaeT type, SimpleElement& iconHolder);

  // What the download client reports while the model's video downloads.
  void OnDownloadProgress(DaeT type, float val);
  void OnDownloadComplete(DaeT type);

  // "37%": the whole percentage, clamped to 0..100.
  static std::string ProgressText(float val);

 private:
  // The stored files changed behind the page: its icons look again, all but
  // the model that is downloading (its files are not whole yet).
  void OnStoreChanged();
  void Choose(DaeT type);
  void TryPlayScene(DaeT type);
  SimpleElement* ButtonOf(DaeT type);
  // Whether the filter's video (or archive) is in the store.
  bool IsStored(const VideoFilter& filter) const;
  void SetBars();
  void ShowStoredHint();

  eng::ListenerId storeListener = 0;
};

}  // namespace aed
