#pragma once
#include <map>
#include <optional>
#include <string>

namespace eng {

// Settings by key: 32-bit ints, 32-bit floats and texts; the engine's
// preferences slot. One key holds one kind; setting a kind removes the key
// from the others. Main thread only.
class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  // The default when the key is absent or holds another kind.
  virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;
};

// Values in memory only. Rejects (with a logged error) what a file could not
// hold: non-finite floats and keys or texts that are not valid UTF-8.
class MemoryPreferences : public PreferencesStore {
 public:
  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override { PutInt(key, value); }
  void SetFloat(const std::string& key, float value) override { PutFloat(key, value); }
  void SetString(const std::string& key, const std::string& value) override { PutString(key, value); }
  void DeleteKey(const std::string& key) override { Remove(key); }
  void DeleteAll() override { Clear(); }
  void Save() override {}

  // The same changes, telling whether the stored values changed.
  bool PutInt(const std::string& key, int value);
  bool PutFloat(const std::string& key, float value);
  bool PutString(const std::string& key, const std::string& value);
  bool Remove(const std::string& key);
  bool Clear();

  const std::map<std::string, int>& Ints() const { return ints_; }
  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, std::string>& Strings() const { return strings_; }

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
};

// The real store: one JSON file {"int": {...}, "float": {...}, "string": {...}}.
// Every change is written through at once and atomically, so a crash loses
// nothing and never leaves a half-written file. A damaged file is logged, kept
// beside as <file>.bad, and the store starts empty. A failed write is logged and
// the values keep working in memory; nothing here throws.
class JsonFilePreferences : public PreferencesStore {
 public:
  explicit JsonFilePreferences(std::string path);

  const std::string& Path() const { return path_; }

  bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
  int GetInt(const std::string& key, int defaultValue = 0) const override;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;

 private:
  void Load();
  void SetAside(const std::string& reason);
  void WriteIfChanged(bool changed);
  void Write();

  std::string path_;
  MemoryPreferences values_;
  // Off when a damaged file could not be moved aside: writing would destroy it.
  bool writable_ = true;
};

// The store's document, for a back end that keeps it elsewhere than in a
// file: the text read into `into` (left as it was on a fault, whose reason
// comes back), and the text of the values.
std::optional<std::string> ReadPreferencesDocument(const std::string& text, MemoryPreferences& into);
std::string WritePreferencesDocument(const MemoryPreferences& values);

}  // namespace eng
