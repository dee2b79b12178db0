#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"

namespace eng {

class PreferencesStore;
class Device;
class OptionedDevice;
struct DeviceOptions;
class AudioOutput;
class VideoPlayerFactory;
class HttpClient;
class AssetArchiveOpener;
class XrSession;

// The engine's services for one run: objects, scenes, the frame loop, routines,
// delayed calls, tweens and the device-facing back ends. One is current at a time.
class Engine {
 public:
  static constexpr double kFixedStep = 0.02;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  void Destroy(Object* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(Object* object);
  // First object at "root/child/..." among all roots (inactive ones included).
  Object* Find(std::string_view path) const;
  size_t RootCount() const { return roots_.size(); }
  Object* Root(size_t i) const { return roots_[i].get(); }
  template <class T>
  T* FindComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->IsPendingDestroy()) return t;
    return nullptr;
  }

  // Frame loop: one frame of dt seconds.
  void Tick(double dt);
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  uint64_t frameCount() const { return frame_; }
  bool InEndOfFramePhase() const { return inEndOfFrame_; }

  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  TweenEngine& tweens() { return tweens_; }

  // Delayed calls owned by a component.
  void Invoke(Component* owner, double seconds, std::function<void()> fn);
  void CancelInvokes(const Component* owner);

  // Frames on demand, for a window that draws only when something changes.
  // Engine seconds until a frame has work to do: 0 when the next one has some
  // at once (a playing tween, a routine waiting on a frame, a fixed step or a
  // condition, a component waiting for its Start, a scene load or a destroy
  // pending, a RequestFrame during the last frame); otherwise the time until
  // the earliest routine waiting on Seconds or delayed call falls due;
  // infinity when only outside input can change anything. A frame that comes
  // later than this still does all that fell due in between.
  double SecondsUntilWork() const;
  // Asks for the next frame at once. What changes on its own each frame (a
  // playing video, a spinning mark) asks in every frame it needs the next.
  void RequestFrame() { frameRequested_ = true; }

  // Back ends: one slot per service, each an interface with its contract in
  // its header. Every slot starts with the engine's headless implementation
  // (MemoryPreferences, HeadlessDevice, NullAudio, SimulatedVideoPlayerFactory,
  // NoHttpClient, NoArchiveOpener, HeadlessXrSession); Install replaces it
  // (an empty pointer puts the headless one back). Install before the first
  // scene is built: objects keep what they found. Every slot outlives the
  // engine's objects. Storage has the process's slot instead (engine/storage.h):
  // files are read before an engine exists and written from worker threads.
  void Install(std::unique_ptr<PreferencesStore> prefs);
  void Install(std::unique_ptr<Device> device);
  void Install(std::unique_ptr<AudioOutput> audio);
  void Install(std::unique_ptr<VideoPlayerFactory> videoPlayers);
  void Install(std::unique_ptr<HttpClient> http);
  void Install(std::unique_ptr<AssetArchiveOpener> archives);
  void Install(std::unique_ptr<XrSession> xr);
  PreferencesStore& prefs() const { return *prefs_; }
  // The installed device, seen through the overrides once there are any.
  Device& device() const;
  AudioOutput& audio() const { return *audio_; }
  VideoPlayerFactory& videoPlayers() const { return *videoPlayers_; }
  HttpClient& http() const { return *http_; }
  AssetArchiveOpener& archives() const { return *archives_; }
  XrSession& xr() const { return *xr_; }

  // Answers that hold on top of whichever device is installed, now or later
  // (the command line's, the headless driver's); set fields replace earlier ones.
  void OverrideDevice(const DeviceOptions& options);
  std::string persistentDataPath;
  std::string readOnlyDataPath;

  // Called once a frame between LateUpdate and OnGUI (the window draws here).
  std::function<void()> onRender;

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  void RegisterComponent(Component* c);
  void WakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c, bool stopRoutines);
  void OnActiveChanged(Object* object, bool nowActive);
  // Awake, enabled and not yet started: its Start runs this frame.
  static bool ReadyToStart(const Component* c);
  void RunStarts();
  template <class Fn>
  static void ForEachLive(const std::vector<Component*>& list, Fn fn);
  void ForgetDestroyed();
  void ProcessDestroys();
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component* c);
  void BeginBuild();
  void EndBuild();
  void UnloadSceneObjects();
  void RunInvokes();
  bool AnyWaitingForStart() const;
  // While the viewer runs, the main camera turns with the head (set before the
  // frame's updates, so that everything this frame sees the same head).
  void FollowHead();

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Component*> components_;
  // Subsequences of components_, in its order: those not started yet, and
  // those overriding each frame hook, so that a frame visits no empty hook.
  std::vector<Component*> pendingStart_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> guiDrawers_;
  std::vector<Component*> pendingWake_;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool building_ = false;

  struct PendingInvoke {
    double at;
    Ref<Component> owner;
    const Component* ownerRaw;
    std::function<void()> fn;
  };
  std::vector<PendingInvoke> invokes_;

  double time_ = 0;
  double deltaTime_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t frame_ = 0;
  bool inEndOfFrame_ = false;
  bool frameRequested_ = false;
  Ref<Object> headCamera_;  // the camera turned by the head, while the viewer runs
  Quat headCameraRest_;     // its own rotation, given back when the viewer stops

  SceneManager scenes_;
  RoutineScheduler routines_;
  TweenEngine tweens_;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<OptionedDevice> overriddenDevice_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<VideoPlayerFactory> videoPlayers_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AssetArchiveOpener> archives_;
  std::unique_ptr<XrSession> xr_;
  Engine* previous_ = nullptr;
};

}  // namespace eng
