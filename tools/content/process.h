#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tool {

// One program to run: the argument vector goes to the program as it is, never
// through a shell.
struct Command {
  std::vector<std::string> argv;
  std::string label;  // for messages
};

// Runs the commands, at most `parallel` at a time, and waits for all of them.
// `onDone` is told each one's place in `commands` and whether it worked (it
// started and exited 0) as soon as it has ended, while the others run on; the
// next command starts once it has returned.
void RunAll(const std::vector<Command>& commands, int parallel,
            const std::function<void(size_t index, bool ok)>& onDone);

// Whether `program` can be found on PATH.
bool HaveProgram(const std::string& program);

}  // namespace tool
