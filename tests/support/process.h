#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessOptions {
  // Then the program and everything it started are killed.
  double timeoutSeconds = 300;
  // "NAME=value" entries over the inherited environment.
  std::vector<std::string> env;
  // False: the program writes to the test's own output, where a failing run
  // is easiest to read.
  bool capture = true;
};

struct ProcessResult {
  int status = -1;  // exit code; -1 when it could not start, was killed or ran out of time
  bool timedOut = false;
  std::string out;  // what it wrote, when captured
  std::string err;
};

// Runs `argv` (found on PATH, no shell) in a process group of its own with
// its input from /dev/null, and waits for it. Captured output goes through
// files, so a chatty program cannot fill a pipe and stall.
ProcessResult RunProcess(std::vector<std::string> argv, const ProcessOptions& options = {});

// The application's own main in this process (argv[0] is its name, the rest
// its options), with what it writes to stdout and stderr captured: quicker
// than a process, and what it does is seen by the sanitizers of the test.
ProcessResult RunInProcess(std::vector<std::string> argv);

// A program left running (a server); its first line of output is read
// through a pipe, its errors are dropped. Stopped with SIGTERM when the
// object goes.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(std::vector<std::string> argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // The first line it prints, waiting at most `seconds`.
  std::optional<std::string> FirstLine(double seconds);
  // Sends SIGTERM and waits at most `seconds`, then kills; the exit code, or -1.
  int Stop(double seconds = 10);
  // SIGKILL at once, as a crash or a pulled plug would end it.
  void Kill();
  // True while it has not ended.
  bool Running();
  // Its process id; -1 once it has ended or could not start.
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -1;
};

}  // namespace testsupport
