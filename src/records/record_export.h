#pragma once
#include <string>
#include <vector>

#include "engine/json.h"

namespace aed {

// The statements as one JSON array, one statement a line between the
// brackets: valid JSON that a person can still read and diff.
std::string RecordsArrayText(const std::vector<eng::Json>& statements);

}  // namespace aed
