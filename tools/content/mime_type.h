#pragma once
#include <filesystem>

namespace tool {

// The Content-Type a file is served with, from its extension (any case);
// application/octet-stream for one the table does not know.
const char* MimeType(const std::filesystem::path& file);

}  // namespace tool
