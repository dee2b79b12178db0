#pragma once
#include <string>

#include "flow/basic_page.h"
#include "ui/symple_element.h"
#include "ui/symple_text_element.h"

namespace eng {
class RichTextLabel;
}

namespace aed {

class Session;

// Music and effects volumes, language, gyroscope look, deleting the stored
// videos, and the way to the credits and the disclaimer. Every setting is
// applied and stored at once; only the deletion asks first.
class Page_Settings : public BasicPage {
 public:
  static constexpr const char* kMusicLabelKey = "P_SETTINGS_LABEL_MUSICVOL";
  static constexpr const char* kSfxLabelKey = "P_SETTINGS_LABEL_SFXVOL";
  static constexpr const char* kLanguageLabelKey = "P_SETTINGS_LABEL_LANGUAGE";
  static constexpr const char* kDeleteTitleKey = "P_POPUP_DELETEVIDEO_TITLE";
  static constexpr const char* kDeleteDescriptionKey = "P_POPUP_DELETEVIDEO_DESRIPTION";

  SympleElement musicVolumeBtn;
  SympleElement SfcVolumeElementBtn;
  SympleElement languagesElemntBtn;
  SympleElement deleteVideoElementBtn;
  SympleElement gyroElementToggle;
  SympleElement creditsElementBtn;
  SympleElement disclaimerElementBtn;
  SympleTextElement title;
  SympleTextElement btnDeleteVideo;
  SympleTextElement toggleGyro;
  SympleTextElement BtnCredits;
  SympleTextElement btnDisclaimer;
  int multyplier = 10;

  void Init() override;

  // The label of a volume: the key's text, ":" and the volume times
  // multyplier, rounded half to even.
  std::string VolumeLabel(const char* key, float volume) const;

 private:
  void SetUpMusicVolume();
  void SetUpSfxVolume();
  void SetUpVolume(SympleElement& control, const char* key, float (Session::*get)() const,
                   void (Session::*set)(float));
  void SetUpLanguages();
  void SetUpGyroscope();
  void OnLanguage(int value);
  void AskDeleteVideos();
  void SwitchTo(PageT page);
};

}  // namespace aed
