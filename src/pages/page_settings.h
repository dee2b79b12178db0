#pragma once
#include <string>

#include "base/fixed_texts.h"
#include "flow/basic_page.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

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
  static constexpr const char* kDeleteDescriptionKey = fixed::kDeleteVideoDescriptionKey;

  SimpleElement musicVolumeBtn;
  SimpleElement SfcVolumeElementBtn;
  SimpleElement languagesElementBtn;
  SimpleElement deleteVideoElementBtn;
  SimpleElement gyroElementToggle;
  SimpleElement creditsElementBtn;
  SimpleElement disclaimerElementBtn;
  SimpleTextElement title;
  SimpleTextElement btnDeleteVideo;
  SimpleTextElement toggleGyro;
  SimpleTextElement BtnCredits;
  SimpleTextElement btnDisclaimer;
  int multiplier = 10;

  void Init() override;

  // The label of a volume: the key's text, ":" and the volume times
  // multiplier, rounded half to even.
  std::string VolumeLabel(const char* key, float volume) const;

 private:
  void SetUpMusicVolume();
  void SetUpSfxVolume();
  void SetUpVolume(SimpleElement& control, const char* key, float (Session::*get)() const, void (Session::*set)(float));
  void SetUpLanguages();
  void SetUpGyroscope();
  void OnLanguage(int value);
  void AskDeleteVideos();
  void SwitchTo(PageT page);
};

}  // namespace aed
