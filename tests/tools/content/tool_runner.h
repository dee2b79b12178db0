#pragma once
#include <filesystem>
#include <string>

#include "support/process.h"

// The content tool the tests run.
namespace tooltest {

inline std::string ToolPath() {
#ifdef AED360_CONTENT_TOOL
  return AED360_CONTENT_TOOL;
#else
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/aed360-content")
      .string();
#endif
}

}  // namespace tooltest
