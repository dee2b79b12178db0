/*
 * Reads the link without throwing: an error gives an empty string, while /opt/app/tool gives
 * /opt/app.
 */
#include "platform/posix/program_folder.h"

#include <filesystem>
#include <system_error>

namespace plat {

std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) return {};
  return program.parent_path().string();
}

}  // namespace plat
