/*
 * Starts xdg-open on a URL through two forks and a pipe. The first child starts a new session,
 * forks the opener and exits, and the parent reaps it. The parent then reads the pipe: end of file
 * means the exec succeeded, while an errno value means that a step in a child failed.
 */
#include "platform/posix/xdg_open.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/url_for_log.h"

namespace plat {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void ExecOpener(char* const argv[], int reportFd) {
  // The signal mask and ignored signals survive an exec, so the opener would otherwise inherit
  // this program's.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGCHLD, SIG_DFL);
  int devNull = ::open("/dev/null", O_RDONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDIN_FILENO);
    // With standard input closed beforehand, open can return descriptor 0 itself, which must then
    // stay open.
    if (devNull != STDIN_FILENO) ::close(devNull);
  }
  ::execvp(argv[0], argv);
  int err = errno;
  [[maybe_unused]] ssize_t n = ::write(reportFd, &err, sizeof err);
  ::_exit(127);
}

}  // namespace

bool OpenUrlWithXdgOpen(const std::string& url) {
  if (!eng::IsOpenableUrl(url)) {
    eng::Log::Error("OpenUrl: refusing \"" + eng::UrlForLog(url) + "\" (only http, https and mailto links are opened)");
    return false;
  }
  // Built before the fork, because allocating memory in the child is not async-signal-safe.
  std::string program = "xdg-open";
  std::string argument = url;
  char* const argv[] = {program.data(), argument.data(), nullptr};

  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    eng::Log::Error("OpenUrl: cannot start xdg-open: " + ErrnoText(errno));
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    eng::Log::Error("OpenUrl: cannot start xdg-open: " + ErrnoText(err));
    return false;
  }
  if (child == 0) {
    // Double fork: the opener is adopted by init, so nobody has to wait for it.
    ::close(report[0]);
    ::setsid();
    pid_t opener = ::fork();
    if (opener < 0) {
      int err = errno;
      [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
      ::_exit(127);
    }
    if (opener > 0) ::_exit(0);
    ExecOpener(argv, report[1]);
  }
  ::close(report[1]);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int childError = 0;
  ssize_t n;
  // Reaches end of file only because the parent has closed its own write end.
  while ((n = ::read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n > 0) {
    eng::Log::Error("OpenUrl: cannot start xdg-open: " + ErrnoText(childError));
    return false;
  }
  return true;
}

}  // namespace plat
