/*
 * Runs external programs side by side and reports which failed, and looks a program up on PATH.
 * RunAll fills its free slots through Spawn, then blocks until a child ends and frees one. It
 * waits for any child of the process, so other code must not be awaiting its own children at the
 * same time.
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
  // The list must end in a null pointer; the others are borrowed from argv, which outlives the
  // call.
  std::vector<char*> raw;
  raw.reserve(argv.size() + 1);
  for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
  raw.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

std::vector<std::string> RunAll(const std::vector<Command>& commands, int parallel) {
  std::vector<std::string> failed;
  std::map<pid_t, const Command*> running;
  size_t next = 0;
  if (parallel < 1) parallel = 1;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < parallel) {
      const Command& c = commands[next++];
      pid_t pid = Spawn(c.argv);
      if (pid < 0)
        failed.push_back(c.label);
      else
        running[pid] = &c;
    }
    // Nothing is running here when every start in this round failed, and a wait would have no
    // child to wait for.
    if (running.empty()) continue;
    int status = 0;
    pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    // A program ended by a signal counts as failed too. Labels are added as children end, so they
    // need not follow the order of commands.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(it->second->label);
    running.erase(it);
  }
  return failed;
}

bool HaveProgram(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry means the current directory.
    std::string candidate = (std::filesystem::path(dir.empty() ? "." : dir) / program).string();
    if (::access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace tool
