#pragma once
#include <functional>

#include "base/enums.h"
#include "base/text_ui_element.h"
#include "base/video_filter.h"
#include "engine/event.h"
#include "engine/ref.h"

namespace aed {

// The run's session as the subsystems see it: device mode, the selection,
// the persisted settings, the text refresh registry and the download in
// progress. The application manager, on top, implements it; the folders
// below it reach the run through this and never through the manager.
class Session {
 public:
  virtual ~Session() = default;

  virtual DeviceT Device() const = 0;
  // Enters or leaves the viewer and tells the flow.
  virtual void SwitchDevice(DeviceT device) = 0;
  // Only the mode word, for a viewer that is already gone or already on.
  virtual void SetDeviceMode(DeviceT device) = 0;
  virtual void LoadScene(SceneT scene, DeviceT device) = 0;

  virtual VideoFilter& Selection() = 0;
  virtual void SetScenario(ScenarioT scenario) = 0;
  virtual void SetDae(DaeT dae) = 0;
  // The stored language (the system's when none is stored).
  virtual LanguageT StoredLanguage() = 0;
  virtual void SetLanguage(LanguageT language) = 0;
  virtual bool Gyro() = 0;
  virtual void SetGyro(bool value) = 0;
  virtual float MusicVolume() const = 0;
  virtual void SetMusicVolume(float value) = 0;
  virtual float SfxVolume() const = 0;
  virtual void SetSfxVolume(float value) = 0;
  // The end page's "again" in the viewer starts the next run in the viewer.
  virtual bool TakeViewerRestart() = 0;
  virtual void SetViewerRestart(bool value) = 0;
  virtual void RegisterText(eng::Ref<ITextUIElement> text) = 0;

  // Raised once per actual change, with the new value, so listeners need not
  // poll; setting the value it already has raises nothing. A write through
  // Selection() raises nothing: writers use the setters.
  eng::Event<DeviceT> deviceChanged;
  eng::Event<const VideoFilter&> selectionChanged;
  eng::Event<LanguageT> languageChanged;
  eng::Event<float> musicVolumeChanged;
  eng::Event<float> sfxVolumeChanged;

  // Content: videos come as archives, the download in progress.
  virtual bool ArchiveMode() const = 0;
  virtual bool Downloading() const = 0;
  virtual void SetDownloading(bool value) = 0;
  virtual void BeginDownload(const VideoFilter& filter, std::function<void(float)> onProgress,
                             std::function<void()> onComplete, std::function<void()> onFail) = 0;
  virtual bool HasVideoLocally(const VideoFilter& filter) = 0;

  // The live session: the application manager that woke first, empty before
  // and once it is destroyed. One slot because the manager survives scene
  // loads while the scenes' objects come and go.
  static Session* Live();
  static void SetLive(eng::Ref<Session> session);
};

// What a part asks of the session, with the answer of a run that has none.
DeviceT CurrentDevice();
LanguageT CurrentLanguage();
ScenarioT CurrentScenario();
VideoFilter& CurrentSelection();
void AddToRefreshable(eng::Ref<ITextUIElement> text);
// Loads the menu scene in phone mode.
void ReturnToMenu();

}  // namespace aed
