/*
 * Holds preferences in three maps, one for each kind, and keeps a key in at most one of them. A
 * Put first refuses what a JSON file could not carry, then erases the key from the other two maps,
 * then inserts or overwrites. The result tells whether anything stored is different now, which the
 * file-backed store uses to skip needless writes. A refused value changes nothing, so an earlier
 * value under that key stays.
 */
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/log.h"
#include "engine/prefs.h"

namespace eng {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // The lead byte tells how many bytes follow and gives the top bits of the code point. For the
    // euro sign, E2 82 AC, two bytes follow and cp grows from 0x2 to 0x82 to 0x20AC.
    const unsigned char c = s[i];
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte without a lead byte, or a byte from 0xF8 up, starts no sequence.
      return false;
    }
    // The sequence needs extra + 1 bytes. This keeps the loop below from reading past the end of a
    // text cut inside a character.
    if (n - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // The smallest code point for each number of following bytes. C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool AcceptKey(const std::string& key) {
  if (IsValidUtf8(key)) return true;
  Log::Error("Preferences: a key is not valid UTF-8; value not stored");
  return false;
}

template <typename Map>
bool EraseKey(Map& map, const std::string& key) {
  return map.erase(key) > 0;
}

}  // namespace

bool MemoryPreferences::HasKey(const std::string& key) const {
  return ints_.count(key) || floats_.count(key) || strings_.count(key);
}

int MemoryPreferences::GetInt(const std::string& key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

float MemoryPreferences::GetFloat(const std::string& key, float defaultValue) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? defaultValue : it->second;
}

std::string MemoryPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? defaultValue : it->second;
}

bool MemoryPreferences::PutInt(const std::string& key, int value) {
  if (!AcceptKey(key)) return false;
  // Taking the key from another kind is a change in itself, even when the new value looks the
  // same: 1.0 replaced by 1 must reach the file.
  bool changed = EraseKey(floats_, key);
  changed |= EraseKey(strings_, key);
  // try_emplace leaves an existing entry as it is, so the old value can still be compared with the
  // new one.
  auto [it, inserted] = ints_.try_emplace(key, value);
  if (!inserted && it->second != value) {
    it->second = value;
    changed = true;
  }
  return changed || inserted;
}

bool MemoryPreferences::PutFloat(const std::string& key, float value) {
  if (!AcceptKey(key)) return false;
  // JSON has no form for infinity or NaN. Refusing them here also keeps every stored float
  // readable by the document's reader.
  if (!std::isfinite(value)) {
    Log::Error("Preferences: value for \"" + key + "\" is not a finite number; not stored");
    return false;
  }
  bool changed = EraseKey(ints_, key);
  changed |= EraseKey(strings_, key);
  auto [it, inserted] = floats_.try_emplace(key, value);
  // Bitwise, so that -0.0 replacing 0.0 counts as a change.
  if (!inserted && std::bit_cast<uint32_t>(it->second) != std::bit_cast<uint32_t>(value)) {
    it->second = value;
    changed = true;
  }
  return changed || inserted;
}

bool MemoryPreferences::PutString(const std::string& key, const std::string& value) {
  if (!AcceptKey(key)) return false;
  // The JSON library throws on such a text when the document is encoded, so one bad value would
  // block saving all the others.
  if (!IsValidUtf8(value)) {
    Log::Error("Preferences: text for \"" + key + "\" is not valid UTF-8; not stored");
    return false;
  }
  bool changed = EraseKey(ints_, key);
  changed |= EraseKey(floats_, key);
  auto [it, inserted] = strings_.try_emplace(key, value);
  if (!inserted && it->second != value) {
    it->second = value;
    changed = true;
  }
  return changed || inserted;
}

bool MemoryPreferences::Remove(const std::string& key) {
  // Every map is erased from, whatever the first ones held.
  bool removed = EraseKey(ints_, key);
  removed |= EraseKey(floats_, key);
  removed |= EraseKey(strings_, key);
  return removed;
}

bool MemoryPreferences::Clear() {
  // Must be worked out before the maps are emptied. Clearing an empty store reports no change.
  bool changed = !ints_.empty() || !floats_.empty() || !strings_.empty();
  ints_.clear();
  floats_.clear();
  strings_.clear();
  return changed;
}

}  // namespace eng
