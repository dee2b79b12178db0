#pragma once
#include <ctime>
#include <functional>
#include <vector>

#include "content/video_data_to_select.h"
#include "base/enums.h"
#include "base/video_filter.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "base/text_ui_element.h"

namespace aed {

// The one object that lives for the whole run: device mode, the current
// selection, the persisted settings, scene loading, the text refresh registry
// and the single entry to the content client.
class MainManager : public eng::Component {
 public:
  static eng::Ref<MainManager> i;
  static constexpr double kRefreshAfterLoadSeconds = 0.1;
  // The preference holding the chosen language (a LanguageT value).
  static constexpr const char* kLanguageKey = "language";

  DeviceT currentDevice = DeviceT::SmartPhone;
  VideoFilter expirienceFilter;
  std::vector<eng::Ref<ITextUIElement>> refreshableText;
  bool isVRExpirienceRestart = false;
  bool catalogIsLoade = false;
  bool UseBundleSys = false;
  bool isGyro = false;
  bool IsDownloading = false;
  float versionigHourCheckOffset = 0.5f;

  // The clock the version check schedule reads; tests replace it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // Class-wide operations, on the live instance.
  static DeviceT CurrentDevice();
  static LanguageT currlanguage();
  static ScenarioT currScenario();
  static DaeT currDAE();
  static VideoFilter& GetVideoFilter();
  static void SelectLanguages(LanguageT newLang);
  static void SelectSceenarrio(ScenarioT scenarioName);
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
  const VideoFilter& ExpirienceFilter() const { return expirienceFilter; }
  bool CurrIsGyro();
  void SetCurrIsGyro(bool value);
  float currentMusicVolume() const;
  void SetCurrentMusicVolume(float v);
  float currentSFXVolume() const;
  void SetCurrentSFXVolume(float v);

  void LoadScene(SceneT sceneName, DeviceT deviceT);
  void SwitchDevice(DeviceT device);
  void VrModeOnOff(bool value);
  void RestartApplication();
  void DeleteStoredSettings();
  void CheatFilter(const VideoFilter& newLang);
  void _SelectSceenarrio(ScenarioT scenarioName) { expirienceFilter.scenario = scenarioName; }
  void _SelectDAE(DaeT daeName) { expirienceFilter.DAE = daeName; }

  // Refresh pass over the registry.
  void RefreshAllText();
  void VersionCheckSchedule();

  void Awake() override;
  void Start() override;
};

// Loads the menu scene in phone mode (when the application manager lives).
void ReturnToMenu();

}  // namespace aed
