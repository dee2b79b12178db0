/*
 * Changes process environment variables and puts them back in the destructor. Each Set pushes the
 * value it replaces onto a list that is then undone backwards.
 */
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Sets or clears environment variables for one test and restores them after.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    // Newest first, so a name set twice ends at the value from before the first Set.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first.c_str(), it->second);
  }

  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // Copied before Apply, which may invalidate `old`; nullopt records a name that was unset.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    Apply(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

 private:
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
