/*
 * Answers reads from the values in memory and passes changes on as one whole document. A setter
 * changes `values_` first and hands the outcome to WriteIfChanged; Write encodes all values and
 * gives the text to StoreDocument. A failure is logged and the memory values stay.
 */
#include <exception>

#include "engine/log.h"
#include "engine/prefs.h"

namespace eng {

int WrittenThroughPreferences::GetInt(const std::string& key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

float WrittenThroughPreferences::GetFloat(const std::string& key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

std::string WrittenThroughPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  return values_.GetString(key, defaultValue);
}

void WrittenThroughPreferences::SetInt(const std::string& key, int value) {
  WriteIfChanged(values_.PutInt(key, value));
}

void WrittenThroughPreferences::SetFloat(const std::string& key, float value) {
  WriteIfChanged(values_.PutFloat(key, value));
}

void WrittenThroughPreferences::SetString(const std::string& key, const std::string& value) {
  WriteIfChanged(values_.PutString(key, value));
}

void WrittenThroughPreferences::DeleteKey(const std::string& key) { WriteIfChanged(values_.Remove(key)); }

void WrittenThroughPreferences::DeleteAll() { WriteIfChanged(values_.Clear()); }

void WrittenThroughPreferences::Write() {
  // Without permission to write, changes live in memory only.
  if (!writable_) return;
  std::string text;
  try {
    // Encoding may throw; caught here, the exception does not reach the code that set a value.
    text = WritePreferencesDocument(values_);
  } catch (const std::exception& e) {
    Log::Error("Preferences: cannot encode " + where_ + ": " + e.what());
    return;
  }
  // An empty answer means success; otherwise it is the reason to log.
  if (const std::string why = StoreDocument(text); !why.empty())
    Log::Error("Preferences: cannot save " + where_ + ": " + why);
}

}  // namespace eng
