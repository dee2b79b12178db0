/*
 * Runs programs for tests in three ways: as a child awaited with a deadline, inside the test
 * process itself, or in the background with its output on a pipe. Both kinds of child start
 * through Spawn. BackgroundProcess sets pid_ to -1 once its child is reaped, so that later calls
 * neither signal nor wait for a process id that may belong to another.
 */
#include "support/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/application.h"
#include "support/temp_dir.h"

extern char** environ;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The result points into `strings`, which must stay alive and unchanged while it is used. The
// closing null is the end mark that the spawn call expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The inherited environment with `over` in place of the entries it names.
std::vector<std::string> Environment(const std::vector<std::string>& over) {
  // Entries must read NAME=value, since the comparison runs up to and including the '='. "A=1"
  // thus replaces an inherited "A=5" but leaves "AB=5" alone.
  std::vector<std::string> env = over;
  auto overridden = [&](const char* entry) {
    for (const std::string& e : over)
      if (std::strncmp(e.c_str(), entry, e.find('=') + 1) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  return env;
}

// Looks the program up on PATH and returns -1 if it cannot be started or argv is empty. Without
// `env` the child inherits the environment.
pid_t Spawn(std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions, bool ownGroup,
            std::vector<std::string>* env = nullptr) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  if (ownGroup) {
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which is what lets RunProcess
    // signal it as -pid.
    posix_spawnattr_setpgroup(&attr, 0);
  }
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = env ? Pointers(*env) : std::vector<char*>{};
  pid_t pid = -1;
  if (args[0] == nullptr || posix_spawnp(&pid, args[0], actions, &attr, args.data(), env ? envp.data() : environ) != 0)
    pid = -1;
  posix_spawnattr_destroy(&attr);
  return pid;
}

// A child ended by a signal has no exit code and counts as -1.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProcessResult RunProcess(std::vector<std::string> argv, const ProcessOptions& options) {
  std::optional<TempDir> outputs;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads its input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.capture) {
    // Output goes to files, not pipes: nobody reads while the loop below waits, and a full pipe
    // would block the child.
    outputs.emplace("run");
    posix_spawn_file_actions_addopen(&actions, 1, outputs->At("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, outputs->At("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<std::string> env = Environment(options.env);
  const pid_t pid = Spawn(argv, &actions, true, &env);
  posix_spawn_file_actions_destroy(&actions);

  ProcessResult r;
  if (pid <= 0) return r;
  const auto deadline = Clock::now() + std::chrono::duration<double>(options.timeoutSeconds);
  int status = 0;
  for (;;) {
    // Checked before the deadline, so a program that has just finished is not reported as timed
    // out.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      r.status = ExitCode(status);
      break;
    }
    if (done < 0 && errno != EINTR) break;
    if (Clock::now() > deadline) {
      ::kill(-pid, SIGKILL);  // the whole group: the program and what it started
      ::waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (outputs) {
    r.out = outputs->Read("out");
    r.err = outputs->Read("err");
  }
  return r;
}

// The application shares this process's global state, and a crash in it ends the test program. The
// captures cannot be nested, so the caller must not have one open.
ProcessResult RunInProcess(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ProcessResult r;
  r.status = aed::RunApplication(int(args.size()), args.data());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

BackgroundProcess::BackgroundProcess(std::vector<std::string> argv) {
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the child, which gets only the copy on
  // its standard output. With the parent's write end closed as well, reading meets end of file
  // once the child is gone.
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_ = Spawn(argv, &actions, false);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
}

BackgroundProcess::~BackgroundProcess() {
  // Before the pipe is closed, so that the child does not write into a pipe without a reader while
  // it shuts down.
  Stop();
  if (out_ >= 0) ::close(out_);
}

std::optional<std::string> BackgroundProcess::FirstLine(double seconds) {
  std::string line;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (out_ >= 0 && Clock::now() < end) {
    // Short waits of 50 ms let the loop notice the deadline even if the child stays silent.
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char c;
    // One byte at a time leaves whatever follows the newline in the pipe for a later call. If the
    // output ends before a newline, the partial line is dropped.
    if (::read(out_, &c, 1) != 1) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
  return std::nullopt;
}

// Asks with SIGTERM and polls for up to `seconds`, then kills. A child that had already exited by
// itself still yields its own exit code; once reaped, the remembered status is returned.
int BackgroundProcess::Stop(double seconds) {
  if (pid_ <= 0) return status_;
  ::kill(pid_, SIGTERM);
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (Clock::now() < end) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status_ = ExitCode(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return status_ = -1;
}

// Gives no time to shut down, and records -1 even if the child had already exited by itself.
void BackgroundProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  status_ = -1;
}

bool BackgroundProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // A finished child is reaped by this very check, so its status is saved for a later Stop to
  // return.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  status_ = ExitCode(status);
  return false;
}

}  // namespace testsupport
