/*
 * Wires the volume, language and gyroscope controls to the session, whose setters take new values
 * and whose getters supply what is shown. The callbacks hold a Ref to the page, the session or the
 * content client and test it before use, since they may outlive it. Deleting videos goes through a
 * two-button pop-up, and the credits and disclaimer through navigation.
 */
#include "pages/page_settings.h"

#include "base/session.h"
#include "catalog/catalog_manager.h"
#include "catalog/language_name.h"
#include "content/download_manager.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"
#include "ui/round_half_even.h"

namespace aed {

void Page_Settings::Init() {
  BasicPage::Init();
  SetUpMusicVolume();
  SetUpSfxVolume();
  SetUpLanguages();
  creditsElementBtn.Init(Action([self = eng::Ref<Page_Settings>(this)] {
    if (self) self->SwitchTo(PageT::Credits);
  }));
  deleteVideoElementBtn.Init(PageAction(this, &Page_Settings::AskDeleteVideos));
  SetUpGyroscope();
  disclaimerElementBtn.Init(Action([self = eng::Ref<Page_Settings>(this)] {
    if (self) self->SwitchTo(PageT::Disclaimer);
  }));
  for (SimpleTextElement* text : {&title, &btnDeleteVideo, &BtnCredits, &toggleGyro, &btnDisclaimer})
    text->RegisterText(*this);
}

std::string Page_Settings::VolumeLabel(const char* key, float volume) const {
  // With multiplier 10, a volume of 0.25 gives 2.5 and shows 2, while 0.75 gives 7.5 and shows 8.
  const long shown = static_cast<long>(RoundHalfEven(volume * static_cast<float>(multiplier)));
  return LabelWithValue(CatalogManager::gs(key), std::to_string(shown));
}

void Page_Settings::SetUpMusicVolume() {
  SetUpVolume(musicVolumeBtn, kMusicLabelKey, &Session::MusicVolume, &Session::SetMusicVolume);
}

void Page_Settings::SetUpSfxVolume() {
  SetUpVolume(SfcVolumeElementBtn, kSfxLabelKey, &Session::SfxVolume, &Session::SetSfxVolume);
}

// The stepper sets the group's volume through the manager; its label reads
// the volume back from there.
void Page_Settings::SetUpVolume(SimpleElement& control, const char* key, float (Session::*get)() const,
                                void (Session::*set)(float)) {
  // Music and effects share this code and differ only in the label key and the Session getter and
  // setter passed in.
  control.Init(ActionFloat([session = wiring.session, set](float v) {
    if (session) (session.get()->*set)(v);
  }));
  const float volume = wiring.session ? (wiring.session.get()->*get)() : 0.0f;
  // The starting volume is passed once, but the label asks the session each time it is written, so
  // it shows the value the setter left there. Without a page or session the text is left as it
  // was.
  control.Init(ActionLabel([self = eng::Ref<Page_Settings>(this), key, get](eng::RichTextLabel& label) {
                 Session* session = self ? self->wiring.session.get() : nullptr;
                 if (session) label.text = self->VolumeLabel(key, (session->*get)());
               }),
               volume);
}

void Page_Settings::SetUpLanguages() {
  languagesElementBtn.Init(ActionInt([self = eng::Ref<Page_Settings>(this)](int value) {
    if (self) self->OnLanguage(value);
  }));
  languagesElementBtn.Init(ActionLabel([self = eng::Ref<Page_Settings>(this)](eng::RichTextLabel& label) {
                             const LanguageT language = self ? self->wiring.Language() : LanguageT::en;
                             label.text = LabelWithValue(CatalogManager::gs(kLanguageLabelKey), LanguageName(language));
                           }),
                           0.5f);
}

void Page_Settings::OnLanguage(int value) {
  // The stepper's number is taken as the enum's own value, so its positions must follow the
  // numbering of LanguageT. The language is set before the labels below are built again.
  if (Session* session = wiring.session.get()) session->SetLanguage(static_cast<LanguageT>(value));
  // The steppers' labels are rewritten in the new language, their callbacks
  // bound anew.
  SetUpMusicVolume();
  SetUpSfxVolume();
  eng::Log::Info("LaNguage change!");
}

void Page_Settings::SetUpGyroscope() {
  // Without a session the toggle starts on.
  const bool on = wiring.session ? wiring.session->Gyro() : true;
  gyroElementToggle.Init(ActionBool([session = wiring.session](bool value) {
                           if (session) session->SetGyro(value);
                         }),
                         on);
}

void Page_Settings::AskDeleteVideos() {
  // Nothing is deleted until the first callback runs; the second button has none.
  if (Navigation* flow = wiring.navigation.get())
    flow->OpenDoubleButtonPopUp(
        kDeleteTitleKey, kDeleteDescriptionKey,
        [downloads = wiring.content] {
          if (downloads) downloads->DeleteAllVideoFile();
        },
        nullptr, PageT::Settings, "");
}

void Page_Settings::SwitchTo(PageT page) {
  if (Navigation* flow = wiring.navigation.get()) flow->SwitchPage(page);
}

}  // namespace aed
