/*
 * Converts preferences to and from one JSON document, and keeps that document in a file. Loading
 * goes once, from the constructor: the text is parsed into a separate set of values that replaces
 * the held ones only when the whole document is sound, otherwise the file is moved aside. Reads
 * are answered from memory. A setter or deletion first changes the memory values, and only a real
 * change goes on to encode the complete document and replace the file. Once a damaged file could
 * not be moved aside, nothing is written any more.
 */
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Gives no value for what a finite float cannot represent: 1e39 is refused. A NaN fails both
// comparisons and is refused as well.
std::optional<float> NarrowToFloat(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::fabs(d) <= kMax) return static_cast<float>(d);
  // Just above the largest float still rounds to it (the shortest text of
  // FLT_MAX reads back a little larger); from half a step above, to infinity.
  if (std::fabs(d) < kMax + std::ldexp(1.0, 103)) return static_cast<float>(std::copysign(kMax, d));
  return std::nullopt;
}

// A float is written as the double of its shortest decimal text, so the file
// reads "0.7" rather than "0.699999988...". For the rare float whose text
// narrows back to a neighbour (7.038531e-26 is one), the exact double is written.
double FloatForFile(float value) {
  // The shortest text of a float fits easily. to_chars adds no terminator, so the returned end
  // bounds the reading below.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double wide = 0;
  std::from_chars(text, end, wide);
  std::optional<float> back = NarrowToFloat(wide);
  // Compared by bits, so that the sign of -0.0 must survive the round trip too.
  if (back && std::bit_cast<uint32_t>(*back) == std::bit_cast<uint32_t>(value)) return wide;
  return static_cast<double>(value);
}

// Whole numbers are accepted as well, so a hand-edited 1 reads as 1.0.
std::optional<float> FloatFromFile(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  return NarrowToFloat(v.get<double>());
}

std::optional<int> IntFromFile(const Json& v) {
  // Unsigned must be tested first, because the library also reports unsigned values as integers.
  // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check; here it is
  // refused, as is 2147483648.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  // Negative numbers arrive here. A number written with a fraction, such as 3.0, is a float to the
  // library and falls through to the refusal.
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// Reads the document into `into`; on a fault returns why and leaves `into` as it was.
std::optional<std::string> ReadDocument(const std::string& text, MemoryPreferences& into) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    return std::string("not JSON: ") + e.what();
  } catch (const Json::exception& e) {
    // A number no double holds (1e400) is no parse error to the library.
    return std::string("a value out of range: ") + e.what();
  }
  if (!doc.is_object()) return std::string("the top level is not an object");
  // A missing section counts as empty; one that is present must be an object, since the loops
  // below walk its members.
  for (const char* section : {"int", "float", "string"}) {
    auto it = doc.find(section);
    if (it != doc.end() && !it->is_object()) return std::string("\"") + section + "\" is not an object";
  }
  // Filled apart from `into`, so that a fault found halfway through leaves the caller's values
  // alone.
  MemoryPreferences values;
  // The Put methods would silently take a key away from its earlier kind. Asking first turns such
  // a clash into a fault. The int section needs no check, as it is read while `values` is still
  // empty.
  auto claim = [&values](const std::string& key) -> std::optional<std::string> {
    if (values.HasKey(key)) return "key \"" + key + "\" appears in more than one section";
    return std::nullopt;
  };
  if (auto ints = doc.find("int"); ints != doc.end()) {
    for (const auto& [key, v] : ints->items()) {
      auto i = IntFromFile(v);
      if (!i) return "\"int\" value of \"" + key + "\" is not a 32-bit integer";
      values.PutInt(key, *i);
    }
  }
  if (auto floats = doc.find("float"); floats != doc.end()) {
    for (const auto& [key, v] : floats->items()) {
      auto f = FloatFromFile(v);
      if (!f) return "\"float\" value of \"" + key + "\" is not a finite 32-bit number";
      if (auto clash = claim(key)) return clash;
      values.PutFloat(key, *f);
    }
  }
  if (auto strings = doc.find("string"); strings != doc.end()) {
    for (const auto& [key, v] : strings->items()) {
      if (!v.is_string()) return "\"string\" value of \"" + key + "\" is not a text";
      if (auto clash = claim(key)) return clash;
      values.PutString(key, v.get<std::string>());
    }
  }
  into = std::move(values);
  return std::nullopt;
}

std::string WriteDocument(const MemoryPreferences& values) {
  // The three sections are written even when empty. The values are encoded in the maps' key order,
  // so equal values give equal text.
  Json doc = {{"int", Json::object()}, {"float", Json::object()}, {"string", Json::object()}};
  for (const auto& [key, v] : values.Ints()) doc["int"][key] = v;
  for (const auto& [key, v] : values.Floats()) doc["float"][key] = FloatForFile(v);
  for (const auto& [key, v] : values.Strings()) doc["string"][key] = v;
  return doc.dump(2) + "\n";
}

}  // namespace

std::optional<std::string> ReadPreferencesDocument(const std::string& text, MemoryPreferences& into) {
  return ReadDocument(text, into);
}

std::string WritePreferencesDocument(const MemoryPreferences& values) { return WriteDocument(values); }

JsonFilePreferences::JsonFilePreferences(std::string path) : path_(std::move(path)) { Load(); }

void JsonFilePreferences::Load() {
  // No file is the normal first run: the store starts empty and nothing is logged or created.
  if (!FileExists(path_)) return;
  std::optional<std::string> text = ReadTextFile(path_);
  if (!text) {
    SetAside("it cannot be read");
    return;
  }
  // On a fault `values_` is still empty, which is the state that SetAside announces.
  if (auto fault = ReadDocument(*text, values_)) SetAside(*fault);
}

void JsonFilePreferences::SetAside(const std::string& reason) {
  // Each damaged file is kept under a name of its own: <file>.bad, then
  // <file>.bad.2, <file>.bad.3 ... so that a later damage keeps the earlier ones.
  constexpr int kMostKept = 99;
  std::string error;
  // For prefs.json the names tried are prefs.json.bad, prefs.json.bad.2 and so on up to
  // prefs.json.bad.99.
  for (int n = 1; n <= kMostKept; ++n) {
    const std::string bad = path_ + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
    bool existed = false;
    if (RenameFileNoReplace(path_, bad, &existed, &error)) {
      Log::Error("Preferences file " + path_ + " is damaged (" + reason + "); kept as " + bad +
                 ", starting with empty settings");
      return;
    }
    // Only a taken name is worth another try. With another failure the next name would hardly do
    // better, so the loop ends and writing is turned off.
    if (!existed) break;
  }
  writable_ = false;
  Log::Error("Preferences file " + path_ + " is damaged (" + reason + ") and could not be kept aside (" + error +
             "); starting with empty settings, changes will not be saved");
}

int JsonFilePreferences::GetInt(const std::string& key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

float JsonFilePreferences::GetFloat(const std::string& key, float defaultValue) const {
  return values_.GetFloat(key, defaultValue);
}

std::string JsonFilePreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  return values_.GetString(key, defaultValue);
}

void JsonFilePreferences::SetInt(const std::string& key, int value) { WriteIfChanged(values_.PutInt(key, value)); }

void JsonFilePreferences::SetFloat(const std::string& key, float value) {
  WriteIfChanged(values_.PutFloat(key, value));
}

void JsonFilePreferences::SetString(const std::string& key, const std::string& value) {
  WriteIfChanged(values_.PutString(key, value));
}

void JsonFilePreferences::DeleteKey(const std::string& key) { WriteIfChanged(values_.Remove(key)); }

void JsonFilePreferences::DeleteAll() { WriteIfChanged(values_.Clear()); }

// Writes even when nothing changed, which gives a change whose write failed another chance.
void JsonFilePreferences::Save() { Write(); }

void JsonFilePreferences::WriteIfChanged(bool changed) {
  if (changed) Write();
}

void JsonFilePreferences::Write() {
  // The damaged file is still at `path_`, and a write would replace it. The values go on changing
  // in memory.
  if (!writable_) return;
  std::string text;
  try {
    // The library throws when it cannot encode a text; catching it here keeps the setters free of
    // exceptions.
    text = WriteDocument(values_);
  } catch (const std::exception& e) {
    Log::Error("Preferences: cannot encode " + path_ + ": " + e.what());
    return;
  }
  std::string error;
  if (!WriteTextFileAtomic(path_, text, &error)) Log::Error("Preferences: cannot save " + path_ + ": " + error);
}

}  // namespace eng
