#pragma once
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
// Returns the labels of those that failed (could not start or exited non-zero).
std::vector<std::string> RunAll(const std::vector<Command>& commands, int parallel);

// Whether `program` can be found on PATH.
bool HaveProgram(const std::string& program);

}  // namespace tool
