#pragma once
#include <string>

namespace aed {

// The training records of the persistent data folder, one statement a line.
// Not yet accepted by the store:
std::string OutboxPath(const std::string& dataDir);
// Every statement made here, in the order made:
std::string HistoryPath(const std::string& dataDir);

}  // namespace aed
