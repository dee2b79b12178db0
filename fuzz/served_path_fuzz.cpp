// The content server's path resolver: a request path of any bytes names a
// regular file inside the served folder or nothing, even where the folder
// holds links that lead out.
#include <filesystem>

#include "fuzz_support.h"
#include "served_path.h"

namespace fs = std::filesystem;

namespace {

// The served folder, with a file beside it that links inside point to.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path base = fuzzsupport::Scratch() / "served";
    fs::create_directories(base / "content" / "android");
    fuzzsupport::WriteScratch("served/secret.txt", "outside");
    fuzzsupport::WriteScratch("served/content/a.mp4", "video");
    fuzzsupport::WriteScratch("served/content/android/a.zip", "archive");
    fs::create_symlink("../secret.txt", base / "content" / "out.txt");
    fs::create_directory_symlink("..", base / "content" / "up");
    fs::create_symlink("a.mp4", base / "content" / "in.mp4");
    return fs::canonical(base / "content");
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path(fuzzsupport::Text(data, size));
  const std::optional<fs::path> served = tool::ResolveServedPath(Root(), path);
  if (!served) return 0;
  FUZZ_CHECK(!tool::ClimbsOut(path));
  FUZZ_CHECK(fs::is_regular_file(*served));
  const std::string inside = Root().string() + "/";
  FUZZ_CHECK(served->string().rfind(inside, 0) == 0);
  return 0;
}
