#pragma once
#include <ctime>
#include <functional>
#include <vector>

#include "base/enums.h"
#include "base/session.h"
#include "base/text_ui_element.h"
#include "base/video_filter.h"
#include "content/video_data_to_select.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

class AudioManager;
class DownloadManager;

// The one object that lives for the whole run: device mode, the current
// selection, the persisted settings, scene loading, the text refresh registry
// and the single entry to the content client.
class MainManager : public eng::Component, public Session {
 public:
  // The one live instance, kept across scene loads; the scene builders hand it
  // on as the session, and the driver reads the run through it.
  static eng::Ref<MainManager> i;
  static constexpr double kRefreshAfterLoadSeconds = 0.1;
  // The preference holding the chosen language (a LanguageT value).
  static constexpr const char* kLanguageKey = "language";

  DeviceT currentDevice = DeviceT::SmartPhone;
  VideoFilter experienceFilter;
  std::vector<eng::Ref<ITextUIElement>> refreshableText;
  bool isVRExperienceRestart = false;
  bool catalogIsLoaded = false;
  bool UseBundleSys = false;
  // The content client on this object, handed by the splash builder.
  eng::Ref<DownloadManager> downloads;
  // The audio manager, whose group volumes the settings read and set.
  eng::Ref<AudioManager> audio;
  bool isGyro = false;
  bool IsDownloading = false;
  float versioningHourCheckOffset = 0.5f;

  // The clock the version check schedule reads; tests replace it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // Class-wide operations, on the live instance.
  static DeviceT CurrentDevice();
  static LanguageT CurrentLanguage();
  static ScenarioT currScenario();
  static DaeT currDAE();
  static VideoFilter& GetVideoFilter();
  static void SelectLanguages(LanguageT newLang);
  static void SelectScenario(ScenarioT scenarioName);
  static void SelectDAE(DaeT daeName);
  static void AddToRefreshable(eng::Ref<ITextUIElement> text);
  static const VideoDataToSelect* GetVideoData();
  static void StartDownload(const VideoFilter& filter, std::function<void(float)> onDownLoadingUpdate,
                            std::function<void()> onComplete, std::function<void()> onFail);
  static void AbortCurrentDownload();
  static bool IsVideoLocal(const VideoFilter& filter);
  static void DeleteAllVideoSaved();

  LanguageT CurrentLanguages();
  void SetCurrentLanguages(LanguageT value);
  const VideoFilter& ExperienceFilter() const { return experienceFilter; }
  bool CurrIsGyro();
  void SetCurrIsGyro(bool value);
  float currentMusicVolume() const;
  void SetCurrentMusicVolume(float v);
  float currentSFXVolume() const;
  void SetCurrentSFXVolume(float v);

  void LoadScene(SceneT sceneName, DeviceT deviceT) override;
  void SwitchDevice(DeviceT device) override;
  void VrModeOnOff(bool value);
  void RestartApplication();
  void DeleteStoredSettings();
  void CheatFilter(const VideoFilter& newLang);
  void _SelectDAE(DaeT daeName) { SetDae(daeName); }

  // Refresh pass over the registry.
  void RefreshAllText();
  void VersionCheckSchedule();

  // The session as the folders below see it.
  DeviceT Device() const override { return currentDevice; }
  void SetDeviceMode(DeviceT device) override;
  VideoFilter& Selection() override { return experienceFilter; }
  void SetScenario(ScenarioT scenario) override;
  void SetDae(DaeT dae) override;
  LanguageT StoredLanguage() override { return CurrentLanguages(); }
  void SetLanguage(LanguageT language) override { SetCurrentLanguages(language); }
  bool Gyro() override { return CurrIsGyro(); }
  void SetGyro(bool value) override { SetCurrIsGyro(value); }
  float MusicVolume() const override { return currentMusicVolume(); }
  void SetMusicVolume(float value) override { SetCurrentMusicVolume(value); }
  float SfxVolume() const override { return currentSFXVolume(); }
  void SetSfxVolume(float value) override { SetCurrentSFXVolume(value); }
  bool TakeViewerRestart() override;
  void SetViewerRestart(bool value) override { isVRExperienceRestart = value; }
  void RegisterText(eng::Ref<ITextUIElement> text) override { refreshableText.push_back(std::move(text)); }
  bool ArchiveMode() const override { return UseBundleSys; }
  bool Downloading() const override { return IsDownloading; }
  void SetDownloading(bool value) override { IsDownloading = value; }
  void BeginDownload(const VideoFilter& filter, std::function<void(float)> onProgress, std::function<void()> onComplete,
                     std::function<void()> onFail) override;
  bool HasVideoLocally(const VideoFilter& filter) override;

  void Awake() override;
  void Start() override;
};

}  // namespace aed
