#pragma once
#include <string>

namespace plat {

// The folder holding the running program, links resolved (/proc/self/exe);
// empty when the system does not tell.
std::string ProgramFolder();

}  // namespace plat
