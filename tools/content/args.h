#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tool {

// A command's words: positionals, and "--name value" options from a known set.
struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;  // "--name" without a value, in order

  std::optional<std::string> Option(const std::string& name) const;
  bool Flag(const std::string& name) const;
};

// False with *error for an unknown option or one missing its value.
bool ParseArgs(const std::vector<std::string>& words, const std::set<std::string>& valued,
               const std::set<std::string>& flagNames, Args* out, std::string* error);

// Whole decimal numbers and decimals ("3", "2.5"); nullopt for anything else.
std::optional<long> ParseInt(const std::string& text);
std::optional<double> ParseSeconds(const std::string& text);

}  // namespace tool
