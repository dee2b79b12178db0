/*
 * Keeps preferences in memory and mirrors them to one localStorage entry as a whole document. The
 * constructor loads that entry once; getters then read only memory, and a setter that changed
 * something rewrites the entry. Text and error reasons come back from JavaScript through one
 * shared scratch, with the returned length telling whether there is any. A damaged document is
 * copied to another name before writing is allowed to replace it.
 */
#include "platform/web/web_prefs.h"

#include <emscripten.h>

#include <exception>
#include <optional>

#include "engine/log.h"
#include "platform/web/web_services_js.h"

// clang-format off
// The stored text's length (the text in the scratch); -1 when the key holds nothing.
EM_JS(int, WebPrefsStoredText, (const char* key), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return -1;
    Module.aed360Scratch = text;
    // The length is in UTF-8 bytes, not JavaScript characters: "é" counts 2. An empty stored text
    // gives 0, which differs from the -1 of a missing key.
    return lengthBytesUTF8(text);
  } catch (e) {
    // Storage that throws on reading looks the same to the caller as a key that was never stored.
    return -1;
  }
});

// -1 on success, else the browser's reason (in the scratch).
EM_JS(int, WebPrefsStore, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return -1;
  } catch (e) {
    var why = String(e && e.name ? e.name + ": " + e.message : e);
    Module.aed360Scratch = why;
    return lengthBytesUTF8(why);
  }
});
// clang-format on

namespace plat::web {
namespace {

std::optional<std::string> StoredText(const std::string& key) {
  // The scratch is shared with WebPrefsStore, so the text is taken at once, before another call
  // can overwrite it.
  return TakeScratchText(WebPrefsStoredText(key.c_str()));
}

// Empty when stored, else why not.
std::string Store(const std::string& key, const std::string& text) {
  return TakeScratchText(WebPrefsStore(key.c_str(), text.c_str())).value_or("");
}

}  // namespace

WebPreferences::WebPreferences(std::string key) : key_(std::move(key)) { Load(); }

void WebPreferences::Load() {
  const std::optional<std::string> text = StoredText(key_);
  // Nothing stored, as on a first visit: the values stay empty and writing stays on.
  if (!text) return;
  if (auto fault = eng::ReadPreferencesDocument(*text, values_)) SetAside(*text, *fault);
}

void WebPreferences::SetAside(const std::string& text, const std::string& reason) {
  // An earlier damaged value stays: a later one goes under the next free name.
  constexpr int kMostKept = 99;
  for (int n = 1; n <= kMostKept; ++n) {
    // For the key "prefs" the names run "prefs.bad", "prefs.bad.2" and on to "prefs.bad.99".
    const std::string bad = key_ + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (StoredText(bad)) continue;
    const std::string refused = Store(bad, text);
    if (refused.empty()) {
      eng::Log::Error("Preferences " + key_ + " in the browser's storage are damaged (" + reason + "); kept as " + bad +
                      ", starting with empty settings");
      return;
    }
    // The text under key_ is now the only copy, so Write must leave it alone. A refusal ends the
    // search; no further names are tried.
    writable_ = false;
    eng::Log::Error("Preferences " + key_ + " in the browser's storage are damaged (" + reason +
                    ") and could not be kept aside (" + refused +
                    "); starting with empty settings, changes will not be saved");
    return;
  }
  writable_ = false;
  eng::Log::Error("Preferences " + key_ + " in the browser's storage are damaged (" + reason +
                  ") and every name to keep them aside is taken; starting with empty settings, changes will not "
                  "be saved");
}

int WebPreferences::GetInt(const std::string& key, int defaultValue) const { return values_.GetInt(key, defaultValue); }

float WebPreferences::GetFloat(const std::string& key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

std::string WebPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  return values_.GetString(key, defaultValue);
}

// The setters change memory first and write only if the store reports a change, so setting an
// equal value need not touch localStorage.
void WebPreferences::SetInt(const std::string& key, int value) { WriteIfChanged(values_.PutInt(key, value)); }

void WebPreferences::SetFloat(const std::string& key, float value) { WriteIfChanged(values_.PutFloat(key, value)); }

void WebPreferences::SetString(const std::string& key, const std::string& value) {
  WriteIfChanged(values_.PutString(key, value));
}

void WebPreferences::DeleteKey(const std::string& key) { WriteIfChanged(values_.Remove(key)); }

void WebPreferences::DeleteAll() { WriteIfChanged(values_.Clear()); }

void WebPreferences::Write() {
  // Changes still hold in memory until the page goes; only the storing is skipped.
  if (!writable_) return;
  std::string text;
  try {
    // Encoded in full before anything is stored, so a throw here leaves the previously saved
    // document as it was.
    text = eng::WritePreferencesDocument(values_);
  } catch (const std::exception& e) {
    eng::Log::Error("Preferences: cannot encode " + key_ + ": " + e.what());
    return;
  }
  if (const std::string refused = Store(key_, text); !refused.empty())
    eng::Log::Error("Preferences: cannot save " + key_ + " in the browser's storage: " + refused);
}

}  // namespace plat::web
