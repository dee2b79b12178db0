/*
 * Starts programs with posix_spawnp and collects them with waitpid, all from the calling thread.
 * RunAll fills its free slots, waits for one child to end, reports it and goes round again, with a
 * map from process id to command index as the record of what is running.
 */
#include "process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

extern char** environ;

namespace tool {
namespace {

pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  // The argument vector must end in a null pointer.
  raw.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

void RunAll(const std::vector<Command>& commands, int parallel,
            const std::function<void(size_t index, bool ok)>& onDone) {
  std::map<pid_t, size_t> running;
  size_t next = 0;
  if (parallel < 1) parallel = 1;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < parallel) {
      const size_t index = next++;
      pid_t pid = Spawn(commands[index].argv);
      if (pid < 0)
        onDone(index, false);
      else
        running[pid] = index;
    }
    // Nothing runs here only when the last starts all failed; waiting would then find no child.
    if (running.empty()) continue;
    int status = 0;
    pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      // No child left to wait for: what is still counted as running never ends.
      for (const auto& [pid, index] : running) onDone(index, false);
      break;
    }
    auto it = running.find(done);
    // waitpid(-1) also collects children that RunAll did not start; those are passed over.
    if (it == running.end()) continue;
    const size_t index = it->second;
    running.erase(it);
    onDone(index, WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

bool HaveProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry, as in /usr/bin::/bin, means the current directory.
    std::string candidate = (std::filesystem::path(dir.empty() ? "." : dir) / program).string();
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace tool
