#include "platform/posix/start_environment.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plat {
namespace {

// The bounds of the start environment: fields 50 and 51 of /proc/self/stat.
bool StartEnvironmentBounds(unsigned long* start, unsigned long* end) {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name in parentheses may hold spaces: the fields are counted after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 1));
  std::vector<std::string> after;  // from field 3 on
  for (std::string f; fields >> f;) after.push_back(f);
  constexpr size_t kEnvStart = 50 - 3;
  if (after.size() <= kEnvStart + 1) return false;
  *start = std::strtoul(after[kEnvStart].c_str(), nullptr, 10);
  *end = std::strtoul(after[kEnvStart + 1].c_str(), nullptr, 10);
  return *start != 0 && *start < *end;
}

}  // namespace

void WipeStartEnvironment(std::initializer_list<const char*> names) {
  unsigned long start = 0;
  unsigned long end = 0;
  if (!StartEnvironmentBounds(&start, &end)) return;
  char* const first = reinterpret_cast<char*>(start);
  char* const last = reinterpret_cast<char*>(end);
  for (char* entry = first; entry < last; entry += std::strlen(entry) + 1) {
    for (const char* name : names) {
      const size_t length = std::strlen(name);
      // Still set, it may be this very string that the environment holds.
      if (std::getenv(name) || std::strncmp(entry, name, length) != 0 || entry[length] != '=') continue;
      std::memset(entry, 0, std::strlen(entry));
      break;
    }
  }
}

}  // namespace plat
