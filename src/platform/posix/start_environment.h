#pragma once
#include <initializer_list>

namespace plat {

// Overwrites what is left of the named variables in the environment block
// the process started with. unsetenv takes a variable out of the environment
// the program sees, but /proc/PID/environ shows that first block to the same
// user for the whole run. Only variables no longer set are wiped; without
// /proc nothing is done.
void WipeStartEnvironment(std::initializer_list<const char*> names);

}  // namespace plat
