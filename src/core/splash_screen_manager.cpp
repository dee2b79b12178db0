/*
 * Runs the opening screen. Start() settles the language from the preferences, hides logos and
 * page, then builds one tween sequence that reveals them in turn. A language choice goes to the
 * catalog, the live selection and the preference, and the visible texts are redrawn from it.
 */
#include "core/splash_screen_manager.h"

#include "catalog/catalog_manager.h"
#include "catalog/language_name.h"
#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/prefs.h"

namespace aed {

void SplashScreenManager::Start() {
  eng::PreferencesStore& prefs = engine().prefs();
  // The first run stores English, so the key holds a value from here on.
  if (!prefs.HasKey(MainManager::kLanguageKey)) prefs.SetInt(MainManager::kLanguageKey, static_cast<int>(LanguageT::en));
  auto lang = static_cast<LanguageT>(prefs.GetInt(MainManager::kLanguageKey, static_cast<int>(LanguageT::en)));
  chosen = lang;
  if (CatalogManager* catalog = CatalogManager::Instance()) {
    catalog->SetLanguage(ToString(lang));
    // The flag belongs to this component, so it requests the catalogs once at most, after the
    // language is set.
    if (!catalogIsLoaded) {
      catalogIsLoaded = true;
      catalog->LoadCatalogs();
    }
  }
  HideLogosOff();
  StartSequence();
  // The listeners test this reference at click time, so a click after the component is gone does
  // nothing.
  eng::Ref<SplashScreenManager> self(this);
  if (italianButton) italianButton->onClick.AddListener([self] {
      if (self) self->SetLanguages(LanguageT::it);
    });
  if (englishButton) englishButton->onClick.AddListener([self] {
      if (self) self->SetLanguages(LanguageT::en);
    });
  if (StartButton) StartButton->onClick.AddListener([self] {
      if (self) self->OpenNextScene();
    });
  RefreshStartText();
}

void SplashScreenManager::HideLogosOff() {
  for (auto& logo : logos)
    if (logo) eng::FadeImage(logo.get(), 0, 0);
  if (page2) eng::FadeGroup(page2.get(), 0, 0);
}

void SplashScreenManager::StartSequence() {
  sequence = eng::NewSequence();
  eng::UiImage* previous = nullptr;
  for (auto& ref : logos) {
    eng::UiImage* logo = ref.get();
    if (!logo) continue;
    // The previous logo fades out before the next fades in; empty entries are skipped. With two
    // logos and one-second times: in, stay, out, in, stay, out, then the page, seven seconds in
    // all.
    if (previous) sequence->Append(eng::FadeImage(previous, 0, fadeTime));
    sequence->Append(eng::FadeImage(logo, 1, fadeTime));
    sequence->AppendInterval(stayTime);
    previous = logo;
  }
  if (previous) sequence->Append(eng::FadeImage(previous, 0, fadeTime));
  SetPageAnimation();
  sequence->SetTarget(LifeToken());
  sequence->Play();
}

void SplashScreenManager::SetPageAnimation() {
  if (!page2) return;
  sequence->Append(eng::FadeGroup(page2.get(), 1, fadeTime));
  eng::Ref<eng::UiGroup> group = page2;
  // Queued behind the page's fade, by which time the page may be gone, hence the test.
  sequence->AppendCallback([group] {
    if (group) group->object().SetActive(true);
  });
}

void SplashScreenManager::SetLanguages(LanguageT lang) {
  if (CatalogManager* catalog = CatalogManager::Instance()) catalog->SetLanguage(ToString(lang));
  // Texts look up the selection's language: keep it in step with the choice.
  if (MainManager::i) MainManager::GetVideoFilter().language = lang;
  // Must precede the refresh, which reads it for the label and the button marks.
  chosen = lang;
  RefreshStartText();
  engine().prefs().SetInt(MainManager::kLanguageKey, static_cast<int>(lang));
}

void SplashScreenManager::OpenNextScene() { engine().scenes().Load(1); }

void SplashScreenManager::RefreshStartText() {
  if (startText) startText->text = CatalogManager::gs("P_SLASH_START");
  ShowChosenLanguage();
}

void SplashScreenManager::ShowChosenLanguage() {
  if (languageText)
    languageText->text = LabelWithValue(CatalogManager::gs(kLanguageLabelKey, ToString(chosen)), LanguageName(chosen));
  // A language other than these two leaves both marks off.
  if (italianChosen) italianChosen->SetActive(chosen == LanguageT::it);
  if (englishChosen) englishChosen->SetActive(chosen == LanguageT::en);
}

}  // namespace aed
