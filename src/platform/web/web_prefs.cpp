#include "platform/web/web_prefs.h"

#include <emscripten.h>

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
    return lengthBytesUTF8(text);
  } catch (e) {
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
  return TakeScratchText(WebPrefsStoredText(key.c_str()));
}

// Empty when stored, else why not.
std::string Store(const std::string& key, const std::string& text) {
  return TakeScratchText(WebPrefsStore(key.c_str(), text.c_str())).value_or("");
}

}  // namespace

WebPreferences::WebPreferences(std::string key)
    : eng::WrittenThroughPreferences(key + " in the browser's storage"), key_(std::move(key)) {
  Load();
}

void WebPreferences::Load() {
  const std::optional<std::string> text = StoredText(key_);
  if (!text) return;
  if (auto fault = eng::ReadPreferencesDocument(*text, values())) SetAside(*text, *fault);
}

void WebPreferences::SetAside(const std::string& text, const std::string& reason) {
  const std::string damaged = "Preferences " + key_ + " in the browser's storage are damaged (" + reason + ")";
  for (int n = 1; n <= eng::kMostDamagedCopies; ++n) {
    const std::string bad = eng::DamagedCopyName(key_, n);
    if (StoredText(bad)) continue;  // an earlier damage, kept
    const std::string refused = Store(bad, text);
    if (refused.empty()) {
      eng::Log::Error(damaged + "; kept as " + bad + ", starting with empty settings");
      return;
    }
    StopWriting();
    eng::Log::Error(damaged + " and could not be kept aside (" + refused +
                    "); starting with empty settings, changes will not be saved");
    return;
  }
  StopWriting();
  eng::Log::Error(damaged +
                  " and every name to keep them aside is taken; starting with empty settings, changes "
                  "will not be saved");
}

std::string WebPreferences::StoreDocument(const std::string& text) { return Store(key_, text); }

}  // namespace plat::web
