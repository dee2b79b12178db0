/*
 * Makes the sample content in a folder, entry by entry, and can be run again to fill in what is
 * lacking. RunSample checks the arguments and the needed tools first, then sorts entries into
 * complete ones, whose texts are refreshed on the spot, and the rest, whose video commands go to
 * RunAll. The encoder writes to .part names; when both videos are made, Finish moves them into
 * place, writes the texts and packs the archive. The version file comes last, once the other files
 * are settled.
 */
#include "sample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/files.h"
#include "engine/mp4_duration.h"
#include "pack.h"
#include "process.h"
#include "sample_entries.h"
#include "sample_texts.h"
#include "sample_video.h"
#include "version_file.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

struct Paths {
  fs::path video, low, bookmarks, poi, archive;
};

Paths PathsOf(const fs::path& out, const SampleEntry& e) {
  return {out / e.Video(), out / e.LowVideo(), out / e.Bookmarks(), out / e.Poi(), out / "android" / e.Archive()};
}

// All five files must be there; only their presence is tested, not their contents. Finish writes
// the archive last, so a new entry that was cut short is made again.
bool Complete(const Paths& p) {
  return eng::FileExists(p.video) && eng::FileExists(p.low) && eng::FileExists(p.bookmarks) && eng::FileExists(p.poi) &&
         eng::FileExists(p.archive);
}

// Keeps a half-written video from passing for a finished one in Complete. The name stays in the
// same folder, so the later rename does not cross file systems.
std::string Part(const fs::path& p) { return p.string() + ".part"; }

// The texts, then the archive of the finished files.
bool Finish(const fs::path& out, const SampleEntry& e, double duration, std::string* error) {
  const Paths p = PathsOf(out, e);
  std::error_code ec;
  fs::rename(Part(p.video), p.video, ec);
  // The second rename runs only if the first worked, so ec still holds the first failure.
  if (!ec) fs::rename(Part(p.low), p.low, ec);
  if (ec) {
    *error = "cannot store the videos: " + ec.message();
    return false;
  }
  if (!eng::WriteTextFileAtomic(p.bookmarks.string(), BookmarkFileText(e, duration), error) ||
      !eng::WriteTextFileAtomic(p.poi.string(), PoiFileText(e, duration), error))
    return false;
  return PackEntry(out.string(), e.Stem(), p.archive.string(), error);
}

// The length the entry's texts were spread over: the stored video's, to a
// tenth of a second as it was asked for.
double StoredDuration(const Paths& p, const SampleEntry& e) {
  // A stored length of 60.04 s counts as 60, so the question times come out as for the round
  // length. An unreadable length falls back to the entry's default.
  const eng::Mp4Duration d = eng::ReadMp4Duration(p.video.string());
  return d.ok && d.seconds > 0 ? std::round(d.seconds * 10) / 10 : DefaultDuration(e);
}

// Rewrites a text file of a complete entry when its rows say something else
// than today's (an older sample); the times follow the stored video.
bool RefreshText(const fs::path& path, const std::string& text, char separator, size_t timeColumns, bool* rewritten,
                 std::string* error) {
  const std::string stored = eng::ReadTextFile(path.string()).value_or("");
  // Column 0 is the name or label and the times start at column 1, so a mere change of length does
  // not count as new rows. A file that cannot be read counts as empty and is written anew.
  if (WithoutTimes(stored, separator, 1, timeColumns) == WithoutTimes(text, separator, 1, timeColumns)) return true;
  *rewritten = true;
  return eng::WriteTextFileAtomic(path.string(), text, error);
}

// A complete entry made with other questions gets today's texts and archive;
// its videos stay. True when something was rewritten.
bool RefreshTexts(const fs::path& out, const SampleEntry& e, std::string* error) {
  const Paths p = PathsOf(out, e);
  const double duration = StoredDuration(p, e);
  bool rewritten = false;
  if (!RefreshText(p.bookmarks, BookmarkFileText(e, duration), ',', 1, &rewritten, error) ||
      !RefreshText(p.poi, PoiFileText(e, duration), '_', 2, &rewritten, error))
    return false;
  // False has two meanings, told apart by *error: empty when nothing had to change, filled in when
  // a step failed. The caller must therefore pass an empty string.
  return rewritten && PackEntry(out.string(), e.Stem(), p.archive.string(), error);
}

// Whole GiB the system can still give, from /proc/meminfo; -1 when unknown.
long long AvailableGibibytes() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib / (1024 * 1024);
  return -1;
}

// One encoder keeps a few cores busy by itself, but its filters run on one:
// a second entry beside it on every two cores fills the machine. Each takes
// up to a GiB, which the memory bounds too.
int DefaultJobs(size_t entries) {
  const long long cores = std::max(1u, std::thread::hardware_concurrency());
  long long jobs = std::max(2LL, cores / 2);
  if (const long long memory = AvailableGibibytes(); memory >= 0) jobs = std::min(jobs, std::max(1LL, memory));
  // With 16 cores, 5 GiB and 12 entries the count goes from 8 to 5 and stays 5. With no entries
  // the upper bound is still 1, since clamp needs its bounds in order.
  return static_cast<int>(std::clamp<long long>(jobs, 1, std::max<size_t>(entries, 1)));
}

}  // namespace

int RunSample(const Args& args) {
  if (args.positional.size() != 1) {
    std::fprintf(
        stderr,
        "usage: aed360-content sample OUT [--duration S] [--only STEM[,STEM...]] [--jobs N] [--force] [--list]\n");
    return 2;
  }
  const fs::path out = args.positional[0];
  std::optional<double> duration;
  if (auto d = args.Option("duration")) {
    duration = ParseSeconds(*d);
    if (!duration || *duration < 1 || *duration > 600) {
      std::fprintf(stderr, "sample: --duration needs seconds from 1 to 600\n");
      return 2;
    }
  }
  std::optional<int> jobs;
  if (auto j = args.Option("jobs")) {
    auto n = ParseInt(*j);
    if (!n || *n < 1 || *n > 64) {
      std::fprintf(stderr, "sample: --jobs needs a number from 1 to 64\n");
      return 2;
    }
    jobs = static_cast<int>(*n);
  }
  std::vector<SampleEntry> entries = AllSampleEntries();
  if (auto only = args.Option("only")) {
    entries.clear();
    std::stringstream stems(*only);
    // An empty stem between two commas finds no entry and ends in the error below; an empty option
    // value gives no stems at all and is caught after the loop.
    for (std::string stem; std::getline(stems, stem, ',');) {
      auto e = FindSampleEntry(stem);
      if (!e) {
        std::fprintf(stderr, "sample: no entry %s (SCENARIO_DAE_LANG, e.g. Pediatrico_Zoll_en)\n", stem.c_str());
        return 2;
      }
      entries.push_back(*e);
    }
    if (entries.empty()) {
      std::fprintf(stderr, "sample: --only needs an entry (SCENARIO_DAE_LANG, e.g. Pediatrico_Zoll_en)\n");
      return 2;
    }
  }
  // Comes before the checks for ffmpeg and the font, so listing works without either and creates
  // nothing.
  if (args.Flag("list")) {
    for (const SampleEntry& e : entries)
      std::printf("%s %s %s %s android/%s\n", e.Video().c_str(), e.LowVideo().c_str(), e.Bookmarks().c_str(),
                  e.Poi().c_str(), e.Archive().c_str());
    return 0;
  }
  if (!HaveProgram("ffmpeg")) {
    std::fprintf(stderr, "sample: ffmpeg is needed and was not found\n");
    return 1;
  }
  if (!eng::FileExists(kSampleFont)) {
    std::fprintf(stderr, "sample: the font %s is needed (fonts-dejavu-core)\n", kSampleFont);
    return 1;
  }
  if (!eng::CreateDirectories((out / "android").string())) {
    std::fprintf(stderr, "sample: cannot create %s\n", (out / "android").c_str());
    return 1;
  }

  int status = 0;
  std::vector<Command> commands;
  std::vector<SampleEntry> todo;
  for (const SampleEntry& e : entries) {
    if (!args.Flag("force") && Complete(PathsOf(out, e))) {
      std::string error;
      if (RefreshTexts(out, e, &error)) {
        std::printf("sample: %s: questions updated\n", e.Stem().c_str());
      } else if (!error.empty()) {
        std::fprintf(stderr, "sample: %s: %s\n", e.Stem().c_str(), error.c_str());
        status = 1;
      }
      continue;
    }
    const Paths p = PathsOf(out, e);
    commands.push_back(
        {SampleVideoCommand(e, duration.value_or(DefaultDuration(e)), Part(p.video), Part(p.low)), e.Stem()});
    todo.push_back(e);
  }
  const int parallel = jobs.value_or(DefaultJobs(todo.size()));
  std::printf("sample: making %zu of %zu entries in %s, %d at a time\n", todo.size(), entries.size(), out.c_str(),
              parallel);
  std::fflush(stdout);
  // Each entry is finished and reported the moment its videos are made.
  size_t ended = 0;
  // RunAll calls this on the present thread, one entry at a time, so ended and status need no
  // lock. One failure sets the status and the other entries go on.
  RunAll(commands, parallel, [&](size_t index, bool made) {
    const SampleEntry& e = todo[index];
    const Paths p = PathsOf(out, e);
    ++ended;
    std::error_code ec;
    std::string error;
    if (!made) {
      std::fprintf(stderr, "sample: ffmpeg failed for %s\n", e.Stem().c_str());
      fs::remove(Part(p.video), ec);
      fs::remove(Part(p.low), ec);
      status = 1;
    } else if (!Finish(out, e, duration.value_or(DefaultDuration(e)), &error)) {
      std::fprintf(stderr, "sample: %s: %s\n", e.Stem().c_str(), error.c_str());
      status = 1;
    } else {
      std::printf("sample: %s done (%zu of %zu)\n", e.Stem().c_str(), ended, todo.size());
      std::fflush(stdout);
    }
  });
  std::string error;
  // Reached even when entries failed, so the version file is brought up to date for those that
  // worked.
  if (!UpdateVersionFile(out.string(), {}, &error)) {
    std::fprintf(stderr, "sample: version.txt: %s\n", error.c_str());
    status = 1;
  }
  return status;
}

}  // namespace tool
