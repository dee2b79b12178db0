/*
 * Picks a Content-Type by comparing a file's lower-cased extension with a small fixed table,
 * without opening the file.
 */
#include "mime_type.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace tool {

// Returns a string literal, so the caller may keep the pointer and must not free it.
const char* MimeType(const std::filesystem::path& file) {
  struct Entry {
    std::string_view extension;
    const char* type;
  };
  // application/wasm is what lets a browser compile the module while it streams in.
  static constexpr Entry kTable[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".vtt", "text/vtt; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".zip", "application/zip"},
  };
  // Only the last extension counts, dot included: a.min.js gives .js, and a file without one gives
  // an empty string, which matches no row.
  std::string ext = file.extension().string();
  // tolower is undefined for most negative values, so each char is passed as unsigned.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const Entry& e : kTable)
    if (e.extension == ext) return e.type;
  return "application/octet-stream";
}

}  // namespace tool
