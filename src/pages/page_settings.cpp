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

namespace {

void SwitchTo(PageT page) {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SwitchPage(page);
}

}  // namespace

void Page_Settings::Init() {
  BasicPage::Init();
  SetUpMusicVolume();
  SetUpSfxVolume();
  SetUpLanguages();
  creditsElementBtn.Init(Action([] { SwitchTo(PageT::Credits); }));
  deleteVideoElementBtn.Init(PageAction(this, &Page_Settings::AskDeleteVideos));
  SetUpGyroscope();
  disclaimerElementBtn.Init(Action([] { SwitchTo(PageT::Disclaimer); }));
  for (SimpleTextElement* text : {&title, &btnDeleteVideo, &BtnCredits, &toggleGyro, &btnDisclaimer})
    text->RegisterText(*this);
}

std::string Page_Settings::VolumeLabel(const char* key, float volume) const {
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
  control.Init(ActionFloat([set](float v) {
    if (Session* session = Session::Live()) (session->*set)(v);
  }));
  Session* session = Session::Live();
  const float volume = session ? (session->*get)() : 0.0f;
  control.Init(ActionLabel([self = eng::Ref<Page_Settings>(this), key, get](eng::RichTextLabel& label) {
                 Session* session = Session::Live();
                 if (self && session) label.text = self->VolumeLabel(key, (session->*get)());
               }),
               volume);
}

void Page_Settings::SetUpLanguages() {
  languagesElementBtn.Init(ActionInt([self = eng::Ref<Page_Settings>(this)](int value) {
    if (self) self->OnLanguage(value);
  }));
  languagesElementBtn.Init(ActionLabel([](eng::RichTextLabel& label) {
                             label.text =
                                 LabelWithValue(CatalogManager::gs(kLanguageLabelKey), LanguageName(CurrentLanguage()));
                           }),
                           0.5f);
}

void Page_Settings::OnLanguage(int value) {
  if (Session* session = Session::Live()) session->SetLanguage(static_cast<LanguageT>(value));
  // The steppers' labels are rewritten in the new language, their callbacks
  // bound anew.
  SetUpMusicVolume();
  SetUpSfxVolume();
  eng::Log::Info("LaNguage change!");
}

void Page_Settings::SetUpGyroscope() {
  Session* session = Session::Live();
  const bool on = session ? session->Gyro() : true;
  gyroElementToggle.Init(ActionBool([](bool value) {
                           if (Session* session = Session::Live()) session->SetGyro(value);
                         }),
                         on);
}

void Page_Settings::AskDeleteVideos() {
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get())
    flow->OpenDoubleButtonPopUp(
        kDeleteTitleKey, kDeleteDescriptionKey,
        [] {
          if (DownloadManager* downloads = DownloadManager::i.get()) downloads->DeleteAllVideoFile();
        },
        nullptr, PageT::Settings, "");
}

}  // namespace aed
