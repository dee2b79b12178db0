#pragma once
#include <string>

#include "engine/prefs.h"

namespace plat::web {

// The preferences in the browser's localStorage, under one key, as the same
// JSON document the desktop keeps in its file. Every change is written at
// once, so a reload or a closed tab loses nothing. A damaged stored value is
// logged, kept under <key>.bad and the store starts empty; where the browser
// refuses to store (private mode, quota) the failure is logged and the values
// keep working in memory.
class WebPreferences : public eng::WrittenThroughPreferences {
 public:
  explicit WebPreferences(std::string key);

  const std::string& Key() const { return key_; }

 protected:
  std::string StoreDocument(const std::string& text) override;

 private:
  void Load();
  void SetAside(const std::string& text, const std::string& reason);

  std::string key_;
};

}  // namespace plat::web
