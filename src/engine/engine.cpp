/*
 * Runs the frame loop and owns the object tree, the component lists and the replaceable services.
 * Registering a component puts it on a list for each frame hook it overrides, and Tick walks those
 * lists phase by phase, with routines, invokes and tweens run in between. Destroy only marks and
 * queues; ProcessDestroys does the removal after the hooks have run, so a hook may destroy its own
 * object while a list is being walked. BeginBuild and EndBuild bracket the making of a scene and
 * hold back waking until it is complete.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/asset_archive.h"
#include "engine/audio.h"
#include "engine/debug_label.h"
#include "engine/device.h"
#include "engine/device_options.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/simulated_video_player.h"
#include "engine/ui_focus.h"
#include "engine/xr_session.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// Slack for rounding: summed frame times can fall a hair short of a fixed step or a due time,
// which would otherwise slip to the next frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

namespace detail {
uint64_t CurrentFrame() { return g_current ? g_current->frameCount() : 0; }
double CurrentTime() { return g_current ? g_current->time() : 0.0; }
bool InEndOfFramePhase() { return g_current && g_current->InEndOfFramePhase(); }
}  // namespace detail

namespace {
template <class Fn>
void ForSubtree(Object* o, Fn&& fn) {
  // Parents come before their children. ChildCount is read again on each turn, so children that fn
  // adds are visited too.
  fn(o);
  for (size_t i = 0; i < o->ChildCount(); ++i) ForSubtree(o->Child(i), fn);
}
}  // namespace

// The previous engine is remembered and becomes current again in the destructor, so nested engines
// must be destroyed in reverse order of creation.
Engine::Engine() : scenes_(*this), previous_(g_current) {
  g_current = this;
  components_.reserve(1024);
  pendingStart_.reserve(256);
  updaters_.reserve(1024);
  invokes_.reserve(64);
  Install(std::unique_ptr<PreferencesStore>());
  Install(std::unique_ptr<Device>());
  Install(std::unique_ptr<AudioOutput>());
  Install(std::unique_ptr<VideoPlayerFactory>());
  Install(std::unique_ptr<HttpClient>());
  Install(std::unique_ptr<AssetArchiveOpener>());
  Install(std::unique_ptr<XrSession>());
}

// Objects go first, while routines, tweens and services still exist, because their hooks use them:
// AudioSource::OnDisable stops its voice through the audio slot. The last root is looked up afresh
// each time, so roots created by an OnDestroy are destroyed as well.
Engine::~Engine() {
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  routines_.Clear();
  tweens_.KillAll();
  invokes_.clear();
  g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }
bool Engine::HasCurrent() { return g_current != nullptr; }

namespace {
// A null service selects the Headless type, so a slot is never left empty; the constructor fills
// all of them this way.
template <class Slot, class Headless>
void Fill(std::unique_ptr<Slot>& slot, std::unique_ptr<Slot> service) {
  slot = service ? std::move(service) : std::make_unique<Headless>();
}
}  // namespace

void Engine::Install(std::unique_ptr<PreferencesStore> prefs) {
  Fill<PreferencesStore, MemoryPreferences>(prefs_, std::move(prefs));
}
void Engine::Install(std::unique_ptr<AudioOutput> audio) { Fill<AudioOutput, NullAudio>(audio_, std::move(audio)); }
void Engine::Install(std::unique_ptr<HttpClient> http) { Fill<HttpClient, NoHttpClient>(http_, std::move(http)); }
void Engine::Install(std::unique_ptr<XrSession> xr) { Fill<XrSession, HeadlessXrSession>(xr_, std::move(xr)); }
void Engine::Install(std::unique_ptr<VideoPlayerFactory> videoPlayers) {
  Fill<VideoPlayerFactory, SimulatedVideoPlayerFactory>(videoPlayers_, std::move(videoPlayers));
}
void Engine::Install(std::unique_ptr<AssetArchiveOpener> archives) {
  Fill<AssetArchiveOpener, NoArchiveOpener>(archives_, std::move(archives));
}

void Engine::Install(std::unique_ptr<Device> device) {
  // The overrides hold on the new device; the old one goes after they let go of it.
  std::unique_ptr<Device> old = std::move(device_);
  Fill<Device, HeadlessDevice>(device_, std::move(device));
  if (overriddenDevice_) overriddenDevice_->SetBeneath(device_.get());
}

Device& Engine::device() const {
  if (overriddenDevice_) return *overriddenDevice_;
  return *device_;
}

void Engine::OverrideDevice(const DeviceOptions& options) {
  // The wrapper is made once and kept, so later calls merge into the same options. References
  // taken from device() before the first call still lead to the device beneath and bypass the
  // options.
  if (!overriddenDevice_) overriddenDevice_ = std::make_unique<OptionedDevice>(device_.get(), DeviceOptions{});
  overriddenDevice_->options().Merge(options);
}

Object* Engine::CreateObject(std::string name, Object* parent) {
  auto obj = std::make_unique<Object>(*this, std::move(name));
  Object* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    // A new object has no components to wake, so the parent's state is simply copied.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

void Engine::Destroy(Object* object) {
  if (!object || object->pendingDestroy_) return;
  // With the whole subtree marked, a later Destroy of a child returns early and only the top
  // object is queued.
  ForSubtree(object, [](Object* o) { o->pendingDestroy_ = true; });
  destroyQueue_.push_back(Ref<Object>(object));
}

void Engine::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(component));
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  while (object->parent_) object = object->parent_;
  // UnloadSceneObjects looks only at roots, so the flag must sit on the topmost ancestor; the
  // whole tree then survives.
  object->survivesLoad_ = true;
}

Object* Engine::Find(std::string_view path) const {
  // For "a/b/c" the head is "a" and the rest "b/c". Roots sharing a name are tried in turn until
  // one contains the rest.
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& r : roots_) {
    if (r->name_ != head || r->pendingDestroy_) continue;
    if (Object* found = r->Find(rest)) return found;
  }
  return nullptr;
}

void Engine::RegisterComponent(Component* c) {
  components_.push_back(c);
  pendingStart_.push_back(c);
  if (c->frameHooks_ & kFixedUpdateHook) fixedUpdaters_.push_back(c);
  if (c->frameHooks_ & kUpdateHook) updaters_.push_back(c);
  if (c->frameHooks_ & kLateUpdateHook) lateUpdaters_.push_back(c);
  if (c->frameHooks_ & kOnGuiHook) guiDrawers_.push_back(c);
  // During a build waking waits for EndBuild, so an Awake can find objects created after its own.
  // A component on an inactive object is woken by OnActiveChanged instead.
  if (building_)
    pendingWake_.push_back(c);
  else if (c->object_->activeInHierarchy_)
    WakeComponent(c);
}

void Engine::WakeComponent(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so an Awake that switches its object off and on does not run a second
    // time. EnableComponent then checks everything again, since Awake may have disabled the
    // component.
    c->awoken_ = true;
    c->Awake();
  }
  EnableComponent(c);
}

void Engine::EnableComponent(Component* c) {
  // enableCalled_ keeps OnEnable and OnDisable paired, however many paths lead here.
  if (c->enableCalled_ || !c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy_) return;
  c->enableCalled_ = true;
  c->OnEnable();
}

void Engine::DisableComponent(Component* c, bool stopRoutines) {
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (stopRoutines) routines_.StopOwnedBy(c);
}

void Engine::OnActiveChanged(Object* object, bool nowActive) {
  // Walked by index with the size read each time, as a hook may add components and move the
  // vector's storage.
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (building_ && !c->awoken_) continue;  // wakes when the scene is built
      WakeComponent(c);
    } else if (c->awoken_) {
      DisableComponent(c, true);
    }
  }
}

bool Engine::ReadyToStart(const Component* c) {
  return !c->started_ && c->awoken_ && !c->destroyed_ && !c->IsPendingDestroy() && c->isActiveAndEnabled();
}

void Engine::RunStarts() {
  // Components added by a Start wait for the next frame.
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pendingStart_[i];
    // An inactive or disabled component is passed over but stays listed, so it starts in the first
    // frame that finds it ready.
    if (!ReadyToStart(c)) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->started_ || c->destroyed_; }),
                      pendingStart_.end());
}

template <class Fn>
void Engine::ForEachLive(const std::vector<Component*>& list, Fn fn) {
  // A hook may register components and grow the list, hence the index and the size taken at entry.
  // Newcomers would be skipped anyway until RunStarts has started them.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && !c->destroyed_ && c->enabled_ && c->object_->activeInHierarchy_) fn(c);
  }
}

void Engine::Tick(double dt) {
  ++frame_;
  frameRequested_ = false;
  deltaTime_ = dt;
  time_ += dt;

  RunStarts();
  fixedAccumulator_ += dt;
  // Leftover time carries over: if the step were 0.02 s, a 0.05 s frame would run two steps and
  // keep 0.01 s for the next.
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= kFixedStep; ++steps) {
    fixedAccumulator_ -= kFixedStep;
    // Fifty steps have run at this point; the time still owed is dropped.
    if (steps >= kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall is not made up for
      break;
    }
    ForEachLive(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); });
    routines_.ResumeFixed(frame_);
  }
  FollowHead();
  ForEachLive(updaters_, [](Component* c) { c->Update(); });
  routines_.ResumeFrame(frame_, time_);
  RunInvokes();
  tweens_.Update(dt, frame_);
  ForEachLive(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
  if (onRender) onRender();
  DebugLabels::Clear();  // what the renderer drew was last frame's
  ForEachLive(guiDrawers_, [](Component* c) { c->OnGUI(); });

  inEndOfFrame_ = true;
  routines_.ResumeEndOfFrame(frame_);
  inEndOfFrame_ = false;

  ProcessDestroys();
  if (scenes_.HasPendingLoad()) {
    scenes_.ProcessPendingLoad();
    ProcessDestroys();  // singletons that removed themselves while waking
  }
  // A control that stopped taking input this frame loses the focus for good,
  // even if it comes back later (its page shown again).
  UiFocus::Focused(*this);
}

void Engine::Invoke(Component* owner, double seconds, std::function<void()> fn) {
  // The Ref tells whether the owner is still alive; the raw pointer is only compared in
  // CancelInvokes, never followed.
  invokes_.push_back({time_ + seconds, Ref<Component>(owner), owner, std::move(fn)});
}

void Engine::CancelInvokes(const Component* owner) {
  // Entries are emptied, not erased, because this may be called from a function that RunInvokes is
  // running in the middle of its loop.
  for (auto& inv : invokes_)
    if (inv.ownerRaw == owner) inv.fn = nullptr;
}

void Engine::RunInvokes() {
  // Invokes added by a called function wait for the next frame, so one that re-arms itself with no
  // delay cannot loop here forever.
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!invokes_[i].fn) continue;
    if (!invokes_[i].owner) {
      invokes_[i].fn = nullptr;
      continue;
    }
    if (invokes_[i].at > time_ + kTimeEpsilon) continue;
    // Moved out before the call, because fn may add an invoke and reallocate the vector it was
    // stored in. A moved-from std::function need not be empty, hence the explicit null.
    auto fn = std::move(invokes_[i].fn);
    invokes_[i].fn = nullptr;
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& p) { return !p.fn; }),
                 invokes_.end());
}

void Engine::ProcessDestroys() {
  // An OnDestroy may queue more, so this repeats until both queues are empty. Each batch is
  // swapped out first, so additions do not disturb the loop over it.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& c : comps)
      if (Component* raw = c.get()) DestroyComponentNow(raw);
    std::vector<Ref<Object>> objs;
    objs.swap(destroyQueue_);
    for (auto& o : objs)
      if (Object* raw = o.get()) DestroyNow(raw);
  }
}

void Engine::DestroyNow(Object* object) {
  // Two passes: OnDisable runs across the whole subtree before the first OnDestroy.
  ForSubtree(object, [&](Object* o) {
    for (auto& c : o->components_)
      if (!c->destroyed_) DisableComponent(c.get(), true);
  });
  ForSubtree(object, [&](Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      // A component that never woke gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      c->EndLife();
    }
    o->EndLife();
  });
  // The engine's lists hold raw pointers, so they must let go before the erase below frees the
  // components.
  ForgetDestroyed();
  auto& container = object->parent_ ? object->parent_->children_ : roots_;
  for (auto it = container.begin(); it != container.end(); ++it) {
    if (it->get() == object) {
      container.erase(it);
      break;
    }
  }
}

void Engine::DestroyComponentNow(Component* c) {
  DisableComponent(c, true);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  c->EndLife();
  ForgetDestroyed();
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  }
}

void Engine::ForgetDestroyed() {
  auto forget = [](std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }), list.end());
  };
  forget(components_);
  forget(pendingStart_);
  forget(fixedUpdaters_);
  forget(updaters_);
  forget(lateUpdaters_);
  forget(guiDrawers_);
  forget(pendingWake_);
}

void Engine::BeginBuild() {
  building_ = true;
  pendingWake_.clear();
}

void Engine::EndBuild() {
  // Cleared before waking, so that components added by an Awake wake at once and do not join a
  // list nobody would read.
  building_ = false;
  std::vector<Component*> wake;
  wake.swap(pendingWake_);
  for (Component* c : wake)
    if (!c->destroyed_ && c->object_->activeInHierarchy_) WakeComponent(c);
}

void Engine::UnloadSceneObjects() {
  ProcessDestroys();
  // Going down from the end keeps the remaining indices valid when DestroyNow erases a root.
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i >= roots_.size()) continue;
    if (!roots_[i]->survivesLoad_) DestroyNow(roots_[i].get());
  }
}

}  // namespace eng
