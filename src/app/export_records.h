#pragma once
#include <string>

namespace aed {

// aed360 --export-records FILE: the history of the data folder (dataDir;
// empty: the default one) written to FILE as one JSON array, atomically.
// Prints the count and returns 0; a FILE that cannot be written is one line
// on stderr and 1, and FILE stays as it was.
int ExportRecords(const std::string& dataDir, const std::string& file);

}  // namespace aed
