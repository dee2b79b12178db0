#pragma once
#include <memory>
#include <vector>

#include "base/enums.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "engine/ui.h"

namespace aed {

// The first scene: logos one after another, then the start page with the two
// language buttons and the start button that opens the menu scene.
class SplashScreenManager : public eng::Component {
 public:
  std::shared_ptr<eng::Sequence> sequence;
  std::vector<eng::Ref<eng::UiImage>> logos;
  eng::Ref<eng::UiGroup> page2;
  float fadeTime = 1;
  float stayTime = 1;
  eng::Ref<eng::UiButton> StartButton;
  eng::Ref<eng::UiButton> italianButton;
  eng::Ref<eng::UiButton> englishButton;
  eng::Ref<eng::RichTextLabel> startText;
  bool catalogIsLoaded = false;
  // The chosen language, shown plainly: its line of text, and the mark on
  // its button.
  eng::Ref<eng::RichTextLabel> languageText;
  eng::Ref<eng::Object> italianChosen;
  eng::Ref<eng::Object> englishChosen;
  static constexpr const char* kLanguageLabelKey = "P_SLASH_LANGUAGE";

  void Start() override;

  void StartSequence();
  void SetPageAnimation();
  void HideLogosOff();
  void SetLanguages(LanguageT lang);
  void OpenNextScene();

 private:
  void RefreshStartText();
  void ShowChosenLanguage();

  LanguageT chosen = LanguageT::en;
};

}  // namespace aed
