// aed360-content: the content authors' tool (serve, sample, pack, version, validate).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "args.h"
#include "engine/storage.h"
#include "pack.h"
#include "platform/posix/posix_storage.h"
#include "sample.h"
#include "serve.h"
#include "validate.h"
#include "version_file.h"

namespace {

// Goes to stdout with status 0 when asked for, and to stderr with status 2 when the command is
// missing or unknown or the number of operands is wrong. The table in main decides which options
// are accepted, so change both together.
constexpr const char* kUsage =
    "usage: aed360-content COMMAND ...\n"
    "  serve DIR [--page DIR] [--port N] [--bind ADDR] [--rate-limit KIB] [--workers N] [--client-timeout S]\n"
    "                                       serve DIR over HTTP (GET, HEAD, ranges, CORS); 127.0.0.1:8360 by\n"
    "                                       default, --port 0 takes a free port; --page serves the web\n"
    "                                       build's page folder under /app/; --bind 0.0.0.0 lets other\n"
    "                                       machines (a phone) in: the content is then visible on the\n"
    "                                       network; --rate-limit sends each\n"
    "                                       answer at no more than KIB KiB/s (to try slow networks);\n"
    "                                       N clients at once (64), each dropped when it takes more than\n"
    "                                       S seconds (10) to send its request or stalls on its answer\n"
    "  sample OUT [--duration S] [--only SCENARIO_DAE_LANG[,...]] [--jobs N] [--force] [--list]\n"
    "                                       make the sample videos, texts, archives and version.txt\n"
    "  pack DIR STEM [--out FILE]           zip STEM.mp4, its _low.mp4, STEM_bookmarks.txt and\n"
    "                                       STEM_poi.txt from DIR (default DIR/android/STEM.zip)\n"
    "  version DIR [--bump NAME]            write or update DIR/version.txt from DIR's files\n"
    "  validate DIR [--config FILE]         report every mistake of the content in DIR against the video\n"
    "                                       database of FILE (default the installed configuration), one\n"
    "                                       \"FILE:LINE: problem\" a line; exits 1 when there are any\n";

// Exits 2 for a wrong number of operands and 1 when packing fails, so a script can tell misuse
// from a failed job.
int RunPack(const tool::Args& args) {
  if (args.positional.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string& dir = args.positional[0];
  const std::string& stem = args.positional[1];
  // Without --out, DIR content and STEM Pediatrico_Zoll_en give
  // content/android/Pediatrico_Zoll_en.zip, the place where the sample command stores its archives
  // too.
  const std::string out =
      args.Option("out").value_or((std::filesystem::path(dir) / "android" / (stem + ".zip")).string());
  std::string error, note;
  if (!tool::PackEntry(dir, stem, out, &error, &note)) {
    std::fprintf(stderr, "pack: %s\n", error.c_str());
    return 1;
  }
  // A note does not mean failure: the archive was made, and the status stays 0.
  if (!note.empty()) std::printf("pack: %s\n", note.c_str());
  std::printf("pack: wrote %s\n", out.c_str());
  return 0;
}

int RunVersion(const tool::Args& args) {
  if (args.positional.size() != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<std::string> bump;
  // Without --bump the list stays empty and UpdateVersionFile gets no names, as at the end of
  // RunSample.
  if (auto b = args.Option("bump")) bump.push_back(*b);
  std::string error;
  if (!tool::UpdateVersionFile(args.positional[0], bump, &error)) {
    std::fprintf(stderr, "version: %s\n", error.c_str());
    return 1;
  }
  // The temporary path lives until printf returns, so its c_str stays valid for the call.
  std::printf("version: wrote %s\n", (std::filesystem::path(args.positional[0]) / "version.txt").c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // What the tool writes is flushed to disk as the program's files are.
  eng::InstallStorage(std::make_unique<plat::PosixStorage>());
  // This test must come before argv[1] is used and the words are copied: with no command, argv + 2
  // would lie beyond argv + argc.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  // For "pack content Pediatrico_Zoll_en" the words are content and Pediatrico_Zoll_en; the
  // command name is not among them, so positional[0] is the first operand.
  const std::vector<std::string> words(argv + 2, argv + argc);
  if (command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // One row per command: valued names the options that take a value, flags those that stand alone.
  // ParseArgs gets both from the matching row, so each command has its own set of options.
  struct Command {
    const char* name;
    std::set<std::string> valued;
    std::set<std::string> flags;
    int (*run)(const tool::Args&);
  };
  const Command commands[] = {
      {"serve", {"page", "port", "bind", "rate-limit", "workers", "client-timeout"}, {}, tool::RunServe},
      {"sample", {"duration", "only", "jobs"}, {"force", "list"}, tool::RunSample},
      {"pack", {"out"}, {}, RunPack},
      {"version", {"bump"}, {}, RunVersion},
      {"validate", {"config"}, {}, tool::RunValidate},
  };
  for (const Command& s : commands) {
    if (command != s.name) continue;
    tool::Args args;
    std::string error;
    if (!tool::ParseArgs(words, s.valued, s.flags, &args, &error)) {
      std::fprintf(stderr, "%s: %s\n", s.name, error.c_str());
      return 2;
    }
    // The command's own return value becomes the exit status of the process.
    return s.run(args);
  }
  std::fprintf(stderr, "unknown command %s\n%s", command.c_str(), kUsage);
  return 2;
}
