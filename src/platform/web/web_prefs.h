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
class WebPreferences : public eng::PreferencesStore {
 public:
  explicit WebPreferences(std::string key);

  const std::string& Key() const { return key_; }

  bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override { Write(); }

 private:
  void Load();
  void SetAside(const std::string& text, const std::string& reason);
  void WriteIfChanged(bool changed) {
    if (changed) Write();
  }
  void Write();

  std::string key_;
  eng::MemoryPreferences values_;
  // Off when a damaged value could not be kept aside: writing would destroy it.
  bool writable_ = true;
};

}  // namespace plat::web
