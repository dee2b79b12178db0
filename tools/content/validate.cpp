/*
 * Checks a content folder against the application's configuration and reports what the application
 * would miss, skip or refuse. RunValidate loads the configuration and the catalogues, then checks
 * each configured entry with its video, text files, low-quality copy and archive, and last
 * version.txt. The checks append to one shared Problems list and mostly carry on after a mistake,
 * so a single run shows as many as possible. The application's own readers and naming functions
 * are used, so the verdicts follow its rules.
 */
#include "validate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/config.h"
#include "app/data_folders.h"
#include "base/enums.h"
#include "catalog/simple_kvp_file_backend.h"
#include "content/store_names.h"
#include "content/text_rows.h"
#include "content/versioning.h"
#include "content/video_data_to_select.h"
#include "engine/files.h"
#include "engine/mp4_duration.h"
#include "platform/zip/zip_asset_archive.h"
#include "version_file.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

std::string Joined(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

// The catalogues the application ships (installed, or the source tree's for
// a program of the build folder), loaded by its own back end.
std::vector<Catalogue> LoadCatalogues(Problems* problems) {
  std::vector<Catalogue> catalogues;
  const std::string assets = aed::InstalledDataFolders().assets;
  for (aed::LanguageT language : {aed::LanguageT::it, aed::LanguageT::en}) {
    const std::string name = aed::ToString(language);
    const std::string path = assets + "/Languages/" + name + ".txt";
    const std::optional<std::string> text = eng::ReadTextFile(path);
    // An unreadable catalogue is reported once and left out, so the key checks do not repeat the
    // same trouble for every key.
    if (!text) {
      problems->push_back({path, 0, "the " + name + " catalogue cannot be read"});
      continue;
    }
    aed::SimpleKVPFileBackend backend;
    backend.catalogFiles = {{name, *text}};
    // Text that the back end does not load counts as an empty catalogue, and then every key is
    // reported missing from it.
    catalogues.push_back({name, path, backend.loadLanguage(name).value_or(aed::CatalogDictionary{})});
  }
  return catalogues;
}

// The low-quality copy a packer starts from: the video's stem with "_low.mp4".
std::string PlainLowName(const std::string& video) {
  // Both "tour.mp4" and "tour" give "tour_low.mp4".
  const std::string stem = video.ends_with(".mp4") ? video.substr(0, video.size() - 4) : video;
  return stem + "_low.mp4";
}

// In the archive only the application's own name for the low-quality copy will do. A copy under
// the plain name gets its own message, since renaming it is enough. When both names are equal, the
// first lookup has already settled the matter and the copy is simply lacking.
void CheckArchive(const std::string& path, const aed::VideoEntryConfig& e, Problems* problems) {
  std::string error;
  std::unique_ptr<plat::ZipAssetArchive> archive = plat::ZipAssetArchive::Open(path, &error);
  if (!archive) {
    problems->push_back({path, 0, "does not open: " + error});
    return;
  }
  for (const std::string& asset : {e.videoName_url, e.bookmarkname_url, e.bookPOIName_url})
    if (!archive->Contains(asset)) problems->push_back({path, 0, "lacks " + asset});
  const std::string low = aed::LowQualityName(e.videoName_url);
  const std::string plain = PlainLowName(e.videoName_url);
  if (archive->Contains(low)) return;
  if (plain != low && archive->Contains(plain))
    problems->push_back({path, 0, "holds the low-quality copy as " + plain + "; the application asks for " + low});
  else
    problems->push_back({path, 0, "lacks the low-quality copy " + low});
}

// The names as the application stores them; false (reported) for one outside the store.
bool StoreNames(aed::VideoEntryConfig* e, const std::string& where, const std::string& config, Problems* problems) {
  // Trims the names in place, so later checks look for what the application would look for. The
  // loop goes on after a bad name so that all four are judged.
  bool inside = true;
  for (std::string* name : {&e->videoName_url, &e->bookmarkname_url, &e->bookPOIName_url, &e->bundleName_url}) {
    *name = std::string(aed::TrimStoreNameEnd(*name));
    if (aed::IsInsideStore(*name)) continue;
    problems->push_back({config, 0, where + ": \"" + *name + "\" is not a name inside the store"});
    inside = false;
  }
  return inside;
}

// The entry is taken by value because StoreNames rewrites its names. A name outside the store ends
// the check before any path is built from it.
void CheckEntry(const std::string& dir, aed::VideoEntryConfig e, const std::string& where, const std::string& config,
                const std::vector<Catalogue>& catalogues, Problems* problems) {
  if (!StoreNames(&e, where, config, problems)) return;
  const std::string named = "missing; " + where + " of " + config + " names it";
  // Stays empty when the video is missing or its length does not read; the text files are still
  // checked then, only without an upper limit on their times.
  std::optional<double> seconds;
  const std::string video = Joined(dir, e.videoName_url);
  if (!eng::FileExists(video)) {
    problems->push_back({video, 0, named});
  } else if (const eng::Mp4Duration d = eng::ReadMp4Duration(video); d.ok) {
    seconds = d.seconds;
  } else {
    problems->push_back({video, 0, "its length cannot be read: " + d.error});
  }
  const std::string bookmarks = Joined(dir, e.bookmarkname_url);
  if (eng::FileExists(bookmarks))
    CheckBookmarkFile(bookmarks, seconds, catalogues, problems);
  else
    problems->push_back({bookmarks, 0, named});
  const std::string poi = Joined(dir, e.bookPOIName_url);
  if (eng::FileExists(poi))
    CheckPoiFile(poi, seconds, problems);
  else
    problems->push_back({poi, 0, named});
  const std::string low = aed::LowQualityName(e.videoName_url);
  // Unlike in the archive, either name is accepted in the folder; the message gives the one the
  // application asks for.
  if (!eng::FileExists(Joined(dir, low)) && !eng::FileExists(Joined(dir, PlainLowName(e.videoName_url))))
    problems->push_back({Joined(dir, low), 0, "missing: the low-quality copy of " + e.videoName_url});
  const std::string archive = Joined(Joined(dir, "android"), e.bundleName_url);
  if (eng::FileExists(archive))
    CheckArchive(archive, e, problems);
  else
    problems->push_back({archive, 0, named});
}

// version.txt lists archives by their bare name, so "a.zip" may lie in DIR or in DIR/android.
bool Held(const std::string& dir, const std::string& name) {
  return eng::FileExists(Joined(dir, name)) || eng::FileExists(Joined(Joined(dir, "android"), name));
}

// Compares both ways: each listed name must exist, and each file a client stores must be listed.
void CheckVersionFile(const std::string& dir, Problems* problems) {
  const std::string path = Joined(dir, "version.txt");
  const std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) {
    problems->push_back({path, 0, "missing; stored copies of changed files are never replaced"});
    return;
  }
  // Read as a whole first, because one bad version makes the application refuse everything; the
  // line checks below would then mean little.
  const aed::ParseResult<aed::Versioning> whole = aed::Versioning::Create(std::string_view(*text));
  if (!whole) {
    problems->push_back({path, whole.line, whole.error + "; the application refuses the whole file"});
    return;
  }
  for (const aed::TextLine& line : aed::SplitLines(*text)) {
    // Each line is parsed again by itself, which ties its entry to a line number. A line that
    // yields no entry is one the whole-file reading passed over silently.
    const auto row = aed::Versioning::Create(line.text);
    if (!row || row.value->filesVersion.empty()) {
      problems->push_back({path, line.number, "line ignored by the application: not NAME,VERSION"});
      continue;
    }
    const std::string& name = row.value->filesVersion.front().fileName;
    if (!Held(dir, name)) problems->push_back({path, line.number, "lists " + name + ", which is not in " + dir});
  }
  for (const std::string& name : VersionedFiles(dir)) {
    const auto& listed = whole.value->filesVersion;
    if (std::none_of(listed.begin(), listed.end(), [&](const aed::FileVersion& f) { return f.fileName == name; }))
      problems->push_back({path, 0, "has no line for " + name + "; a changed copy would never replace a stored one"});
  }
}

// DIR must be a folder whose names can be listed.
bool Readable(const std::string& dir, std::string* error) {
  std::error_code ec;
  // Opening the iterator tests more than existence: a plain file or a folder without read
  // permission fails here too.
  fs::directory_iterator it(dir, ec);
  if (ec) *error = ec.message();
  return !ec;
}

}  // namespace

std::string ProblemLine(const Problem& p) {
  return p.file + (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.text;
}

// Problems go to stdout and the summary to stderr, so stdout holds nothing but problem lines. An
// unusable folder or configuration returns 2 before any check runs, which keeps it apart from 1
// for faulty content.
int RunValidate(const Args& args) {
  if (args.positional.size() != 1) {
    std::fprintf(stderr, "usage: aed360-content validate DIR [--config FILE]\n");
    return 2;
  }
  const std::string dir = args.positional[0];
  std::string error;
  if (!Readable(dir, &error)) {
    std::fprintf(stderr, "validate: cannot read the folder %s: %s\n", dir.c_str(), error.c_str());
    return 2;
  }
  const std::string config = args.Option("config").value_or(aed::DefaultConfigPath());
  const std::optional<aed::AppConfig> app = aed::LoadAppConfig(config, &error);
  if (!app) {
    std::fprintf(stderr, "validate: %s\n", error.c_str());
    return 2;
  }
  Problems problems;
  const std::vector<Catalogue> catalogues = LoadCatalogues(&problems);
  // The index counts from 0, so the first entry is reported as DBvideo[0].
  for (size_t i = 0; i < app->DBvideo.size(); ++i)
    CheckEntry(dir, app->DBvideo[i], "DBvideo[" + std::to_string(i) + "]", config, catalogues, &problems);
  CheckVersionFile(dir, &problems);
  for (const Problem& p : problems) std::printf("%s\n", ProblemLine(p).c_str());
  if (problems.empty())
    std::fprintf(stderr, "validate: %s: %zu entries, no problems\n", dir.c_str(), app->DBvideo.size());
  else
    std::fprintf(stderr, "validate: %s: %zu problems\n", dir.c_str(), problems.size());
  return problems.empty() ? 0 : 1;
}

}  // namespace tool
