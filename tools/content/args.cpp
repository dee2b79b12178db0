/*
 * Sorts a command's words into positionals, valued options and flags, and reads numbers strictly.
 * ParseArgs makes one pass from left to right, checking names against the caller's two sets, and
 * Option and Flag then look things up in what it filled.
 */
#include "args.h"

#include <algorithm>
#include <charconv>

namespace tool {

std::optional<std::string> Args::Option(const std::string& name) const {
  auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

bool Args::Flag(const std::string& name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }

bool ParseArgs(const std::vector<std::string>& words, const std::set<std::string>& valued,
               const std::set<std::string>& flagNames, Args* out, std::string* error) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // "-5" and a bare "--" count as positionals.
    if (w.size() < 3 || !w.starts_with("--")) {
      out->positional.push_back(w);
      continue;
    }
    const std::string name = w.substr(2);
    if (flagNames.count(name)) {
      out->flags.push_back(name);
    } else if (valued.count(name)) {
      if (i + 1 >= words.size()) {
        *error = "option " + w + " needs a value";
        return false;
      }
      // The next word is taken whatever it looks like, even "--x"; a repeated option keeps its
      // last value.
      out->options[name] = words[++i];
    } else {
      *error = "unknown option " + w;
      return false;
    }
  }
  return true;
}

std::optional<long> ParseInt(const std::string& text) {
  long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" is caught by the end check.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "-1" and "1e3" pass, so range checks are left to the caller.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace tool
