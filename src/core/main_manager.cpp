/*
 * Holds the application's live session: the selected language, scenario and DAE, the device mode,
 * and the way to downloads, audio and scenes. Static calls that go through the single instance i
 * do nothing, or give a default, while it is empty. The selection and device setters store the new
 * value before raising their event, so a listener that reads back sees the new state. Awake claims
 * i; Start then starts the version check if it is due, settles the language and refreshes the
 * texts.
 */
#include "core/main_manager.h"

#include "audio/audio_manager.h"
#include "base/date_text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_manager.h"
#include "content/bool_text.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "device/vr_mode_controller.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "flow/manager_flow_base.h"

namespace aed {

eng::Ref<MainManager> MainManager::i;

namespace {

const char* kGyroKey = "Gyro";
const char* kLastUpdateKey = "LastUpdate";

eng::PreferencesStore& Prefs() { return eng::Engine::Current().prefs(); }

}  // namespace

DeviceT MainManager::CurrentDevice() { return aed::CurrentDevice(); }
LanguageT MainManager::CurrentLanguage() { return aed::CurrentLanguage(); }
ScenarioT MainManager::currScenario() { return CurrentScenario(); }
DaeT MainManager::currDAE() { return i ? i->experienceFilter.DAE : DaeT::none; }
VideoFilter& MainManager::GetVideoFilter() { return CurrentSelection(); }

void MainManager::SelectLanguages(LanguageT newLang) {
  if (i) i->SetCurrentLanguages(newLang);
}
void MainManager::SelectScenario(ScenarioT s) {
  if (i) i->SetScenario(s);
}
void MainManager::SelectDAE(DaeT d) {
  if (i) i->_SelectDAE(d);
}

void MainManager::AddToRefreshable(eng::Ref<ITextUIElement> text) { aed::AddToRefreshable(std::move(text)); }

// Null when there is no instance or no download manager, so callers have to test the result.
const VideoDataToSelect* MainManager::GetVideoData() {
  DownloadManager* dm = i ? i->downloads.get() : nullptr;
  return dm ? dm->GetVideo(i->experienceFilter) : nullptr;
}

void MainManager::StartDownload(const VideoFilter& filter, std::function<void(float)> onDownLoadingUpdate,
                                std::function<void()> onComplete, std::function<void()> onFail) {
  if (i) i->BeginDownload(filter, std::move(onDownLoadingUpdate), std::move(onComplete), std::move(onFail));
}

void MainManager::BeginDownload(const VideoFilter& filter, std::function<void(float)> onProgress,
                                std::function<void()> onComplete, std::function<void()> onFail) {
  DownloadManager* dm = downloads.get();
  if (!dm) return;
  // Set before the manager starts, so a completion that arrives at once still leaves the flag
  // cleared.
  IsDownloading = true;
  // The completion may run after this object is gone, so it holds a Ref and tests it instead of
  // capturing this.
  eng::Ref<MainManager> ref(this);
  dm->StartDownload(
      filter, std::move(onProgress),
      [ref, onComplete = std::move(onComplete)] {
        // The caller's callback runs while IsDownloading is still true.
        if (onComplete) onComplete();
        if (ref) ref->IsDownloading = false;
      },
      std::move(onFail));
}

void MainManager::AbortCurrentDownload() {
  if (!i) return;
  i->SetDownloading(false);
  if (DownloadManager* dm = i->downloads.get()) dm->AbortDownload();
}

bool MainManager::IsVideoLocal(const VideoFilter& filter) { return i && i->HasVideoLocally(filter); }

bool MainManager::HasVideoLocally(const VideoFilter& filter) {
  DownloadManager* dm = downloads.get();
  if (!dm) return false;
  return UseBundleSys ? dm->IsBundleInLocal(filter) : dm->IsVideoExistInLocal(filter);
}

void MainManager::DeleteAllVideoSaved() {
  if (DownloadManager* dm = i ? i->downloads.get() : nullptr) dm->DeleteAllVideoFile();
}

// Reading consumes the request: the flag is cleared here, so a second call gives false until
// something sets it again.
bool MainManager::TakeViewerRestart() {
  const bool restart = isVRExperienceRestart;
  isVRExperienceRestart = false;
  return restart;
}

// Reads like a getter but may write. A known stored language goes straight into experienceFilter,
// without an event. Otherwise Italian is chosen for an "it" system and English for the rest, and
// SetCurrentLanguages stores that choice.
LanguageT MainManager::CurrentLanguages() {
  eng::PreferencesStore& prefs = Prefs();
  if (prefs.HasKey(kLanguageKey)) {
    int stored = prefs.GetInt(kLanguageKey, static_cast<int>(LanguageT::en));
    // A value that names no language is treated as not stored.
    if (stored == static_cast<int>(LanguageT::it) || stored == static_cast<int>(LanguageT::en)) {
      experienceFilter.language = static_cast<LanguageT>(stored);
      if (!catalogIsLoaded) {
        // Set before the load, so that a call coming back here while the catalogs load does not
        // start a second one.
        catalogIsLoaded = true;
        if (CatalogManager* catalog = CatalogManager::Instance()) catalog->LoadCatalogs();
      }
      return experienceFilter.language;
    }
    eng::Log::Warn("Stored language " + std::to_string(stored) + " is not a known language; using the system language");
  }
  SetCurrentLanguages(engine().device().SystemLanguage() == "it" ? LanguageT::it : LanguageT::en);
  return experienceFilter.language;
}

// The catalog, the texts and the preference are updated even for an unchanged language, so a
// default equal to the current value is still saved; only the events need a real change. The
// catalog switches before RefreshAllText, so texts that look up their words there find the new
// language.
void MainManager::SetCurrentLanguages(LanguageT value) {
  const bool changed = experienceFilter.language != value;
  experienceFilter.language = value;
  if (CatalogManager* catalog = CatalogManager::Instance()) catalog->SetLanguage(ToString(value));
  RefreshAllText();
  Prefs().SetInt(kLanguageKey, static_cast<int>(value));
  if (!changed) return;
  languageChanged.Invoke(value);
  selectionChanged.Invoke(experienceFilter);
}

void MainManager::SetScenario(ScenarioT scenario) {
  // Leaving early on an equal value also stops a listener that sets the same scenario again from
  // raising the event endlessly.
  if (experienceFilter.scenario == scenario) return;
  experienceFilter.scenario = scenario;
  selectionChanged.Invoke(experienceFilter);
}

void MainManager::SetDae(DaeT dae) {
  if (experienceFilter.DAE == dae) return;
  experienceFilter.DAE = dae;
  selectionChanged.Invoke(experienceFilter);
}

void MainManager::SetDeviceMode(DeviceT device) {
  if (currentDevice == device) return;
  currentDevice = device;
  deviceChanged.Invoke(device);
}

// A stored preference overrides the field, and only the value 1 counts as on. With no key, the
// first call turns the setting on and stores it, so later calls read it back.
bool MainManager::CurrIsGyro() {
  eng::PreferencesStore& prefs = Prefs();
  if (prefs.HasKey(kGyroKey)) {
    isGyro = prefs.GetInt(kGyroKey, 0) == 1;
    return isGyro;
  }
  SetCurrIsGyro(true);
  return isGyro;
}

void MainManager::SetCurrIsGyro(bool value) {
  isGyro = value;
  Prefs().SetInt(kGyroKey, value ? 1 : 0);
}

float MainManager::currentMusicVolume() const {
  return audio ? audio->GetAudioGroupVolume(SoundTypeGroupT::VolumeMusic) : 0.0f;
}
// The event carries the level read back from the audio, not v, and is raised only if that reading
// moved. A request that leaves the level where it was stays silent.
void MainManager::SetCurrentMusicVolume(float v) {
  if (!audio) return;
  const float before = currentMusicVolume();
  audio->SetAudioGroupVolume(SoundTypeGroupT::VolumeMusic, v);
  if (const float after = currentMusicVolume(); after != before) musicVolumeChanged.Invoke(after);
}
float MainManager::currentSFXVolume() const {
  return audio ? audio->GetAudioGroupVolume(SoundTypeGroupT::VolumeSFX) : 0.0f;
}
void MainManager::SetCurrentSFXVolume(float v) {
  if (!audio) return;
  const float before = currentSFXVolume();
  audio->SetAudioGroupVolume(SoundTypeGroupT::VolumeSFX, v);
  if (const float after = currentSFXVolume(); after != before) sfxVolumeChanged.Invoke(after);
}

// DeviceT::none keeps the present device mode; any other value is applied before the scene load is
// requested.
void MainManager::LoadScene(SceneT sceneName, DeviceT deviceT) {
  if (deviceT != DeviceT::none) SwitchDevice(deviceT);
  engine().scenes().Load(ToString(sceneName));
}

// Only Cardboard enters VR; the other devices leave it. DeviceHasSwitched comes last, so code it
// runs finds currentDevice already updated, and it is called even when the device is the same as
// before.
void MainManager::SwitchDevice(DeviceT device) {
  VrModeOnOff(device == DeviceT::Cardboard);
  SetDeviceMode(device);
  Manager_Flow_Base::DeviceHasSwitched();
}

void MainManager::VrModeOnOff(bool value) {
  VrModeController* vr = GetComponent<VrModeController>();
  if (!vr) return;
  if (value)
    vr->EnterVR();
  else
    vr->ExitVR();
}

void MainManager::RestartApplication() {
  LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
  // Both references are dropped before the object is destroyed, so the next MainManager to wake
  // finds i empty and takes the role instead of destroying itself.
  i.reset();
  Session::SetLive(nullptr);
  engine().Destroy(&object());
}

// Clears the stored keys, not the values in memory. The next CurrentLanguages call then falls back
// to the system language, and the next VersionCheckSchedule finds no date and runs the check.
void MainManager::DeleteStoredSettings() {
  eng::PreferencesStore& prefs = Prefs();
  for (const char* key : {kLanguageKey, kLastUpdateKey, kGyroKey}) prefs.DeleteKey(key);
  for (SoundTypeGroupT group : {SoundTypeGroupT::VolumeSFX, SoundTypeGroupT::VolumeMusic})
    prefs.DeleteKey(AudioManager::PrefsKey(group));
}

// Replaces the whole filter, language included, with a single selectionChanged. Unlike
// SetCurrentLanguages, it neither stores the language nor tells the catalog.
void MainManager::CheatFilter(const VideoFilter& newLang) {
  if (experienceFilter.isEqual(newLang)) return;
  experienceFilter = newLang;
  selectionChanged.Invoke(experienceFilter);
}

void MainManager::RefreshAllText() {
  eng::Log::Info("RefreshText count :" + std::to_string(refreshableText.size()));
  // n advances only past a live text, because an erase slides the next entry into slot n. Indexing
  // with a fresh size() each turn also copes with texts being added during a refresh.
  for (size_t n = 0; n < refreshableText.size();) {
    ITextUIElement* text = refreshableText[n].get();
    if (!text) {
      refreshableText.erase(refreshableText.begin() + static_cast<std::ptrdiff_t>(n));
      continue;
    }
    text->RefreshText();
    ++n;
  }
}

// Due once the whole time since the last successful check passes the
// threshold. The date is stored only when a check has succeeded, so a failed
// one is tried again at the next start.
void MainManager::VersionCheckSchedule() {
  eng::PreferencesStore& prefs = Prefs();
  const std::time_t now = clock();
  if (prefs.HasKey(kLastUpdateKey)) {
    std::string stored = prefs.GetString(kLastUpdateKey);
    if (std::optional<std::time_t> last = ParseLocalDateTime(stored)) {
      const double hours = std::difftime(now, *last) / 3600;
      // With an offset of 24, a check made 23.5 hours ago returns here, while one made exactly 24
      // hours ago goes on.
      if (versioningHourCheckOffset > hours) return;
    } else {
      // A date the culture can no longer read would stop every check: run it.
      eng::Log::Warn("LastUpdate \"" + stored + "\" cannot be read; running the version check");
    }
  }
  DownloadManager* dm = GetComponent<DownloadManager>();
  if (!dm) return;
  // Taken before the check starts, so the next interval counts from this moment and not from the
  // server's answer. The text is captured by value because the callback runs after this function
  // has returned.
  const std::string checkedAt = FormatLocalDateTime(now);
  StartRoutine(dm->VersioningCheck([checkedAt] { Prefs().SetString(kLastUpdateKey, checkedAt); }));
}

void MainManager::Awake() {
  eng::Device& device = engine().device();
  device.SetNeverSleep(true);
  device.SetGyroscopeEnabled(false);
  device.SetGyroscopeEnabled(true);
  eng::Log::Info(std::string("GYROSCOPE DEBUG Enabled status: ") + TrueFalse(device.GyroscopeEnabled()));
  eng::Log::Info(std::string("GYROSCOPE DEBUG SystemIfo: ") + TrueFalse(device.HasGyroscope()));
  currentDevice = DeviceT::SmartPhone;
  // A second MainManager removes itself before it touches i, the session or the scene listener, so
  // the first one stays in charge.
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
  Session::SetLive(eng::Ref<Session>(this));
  // Catalogue look-ups without a language follow the selection's.
  Catalog::currentLanguageSource = [] { return ToString(MainManager::CurrentLanguage()); };
  engine().DontDestroyOnLoad(&object());
  // Texts of a new scene register while it wakes: show them in the current
  // language shortly after, whoever loaded the scene.
  eng::Ref<MainManager> self(this);
  engine().scenes().sceneLoaded.AddListener([self](const std::string&) {
    if (self)
      self->Invoke(kRefreshAfterLoadSeconds, [self] {
        // The object can be destroyed during the delay, by RestartApplication for example, so the
        // reference is tested a second time.
        if (self) self->RefreshAllText();
      });
  });
  eng::Log::Info("AWAKE : " + name());
}

void MainManager::Start() {
  VersionCheckSchedule();
  // Called for its side effects: it settles the language and may load the catalogs, which has to
  // come before the texts are refreshed below.
  CurrentLanguages();
  currentMusicVolume();
  currentSFXVolume();
  RefreshAllText();
}

}  // namespace aed
