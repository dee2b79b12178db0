#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"

namespace eng {

class Engine;

// Scene builders by name and list position. A load replaces the current scene
// at the end of the frame: objects not marked to survive are destroyed, the
// builder creates the new ones, then they wake in creation order.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(std::string name, Builder builder);
  size_t Count() const { return scenes_.size(); }
  int IndexOf(const std::string& name) const;
  const std::string& NameAt(size_t index) const { return scenes_[index].name; }

  // Deferred to the end of the frame; an unknown scene is logged and ignored.
  void Load(const std::string& name);
  void Load(int index);
  // Loads now (used to start the application on its first scene).
  void LoadImmediately(const std::string& name);

  const std::string& CurrentName() const { return current_; }
  // After a scene is built and its objects have woken; however it was loaded.
  Event<const std::string&> sceneLoaded;
  bool HasPendingLoad() const { return pending_.has_value(); }
  void ProcessPendingLoad();

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  void Build(size_t index);

  Engine& engine_;
  std::vector<Entry> scenes_;
  std::optional<size_t> pending_;
  std::string current_;
};

}  // namespace eng
