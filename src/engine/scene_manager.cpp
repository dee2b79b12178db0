/*
 * Keeps a list of scene builders and swaps the current scene for another. Load only records an
 * index, which ProcessPendingLoad later hands to Build, while LoadImmediately builds at once; a
 * later Load replaces an earlier one still pending.
 */
#include "engine/scene_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

void SceneManager::Register(std::string name, Builder builder) {
  scenes_.push_back({std::move(name), std::move(builder)});
}

// With duplicate names the one registered first wins; -1 means not found.
int SceneManager::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::Load(const std::string& name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the scene list");
    return;
  }
  pending_ = static_cast<size_t>(index);
}

void SceneManager::Load(int index) {
  if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) {
    Log::Error("Scene at position " + std::to_string(index) + " couldn't be loaded: the scene list has " +
               std::to_string(scenes_.size()));
    return;
  }
  pending_ = static_cast<size_t>(index);
}

void SceneManager::LoadImmediately(const std::string& name) {
  int index = IndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the scene list");
    return;
  }
  // Drops a deferred load, which would otherwise replace this scene later.
  pending_.reset();
  Build(static_cast<size_t>(index));
}

void SceneManager::ProcessPendingLoad() {
  if (!pending_) return;
  size_t index = *pending_;
  // Cleared before building, so a Load made by the builder or a sceneLoaded listener stays pending
  // for the next call.
  pending_.reset();
  Build(index);
}

void SceneManager::Build(size_t index) {
  engine_.UnloadSceneObjects();
  current_ = scenes_[index].name;
  engine_.BeginBuild();
  scenes_[index].builder(engine_);
  engine_.EndBuild();
  sceneLoaded.Invoke(current_);
}

}  // namespace eng
