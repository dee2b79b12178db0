/*
 * Keeps version.txt in step with the files found in a content folder. An update reads the old list
 * through the application's own parser, scans the folder, works out the new list in memory and
 * writes it in one go at the end. Every refusal comes before that write, so the old file is then
 * left as it was. The modification time of version.txt is the baseline for spotting changed files,
 * so it has to be taken before the rewrite.
 */
#include "version_file.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "content/versioning.h"
#include "engine/files.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

bool Served(const std::string& name) {
  // A comma separates name from version in each line, so a name containing one could not be
  // listed.
  return !name.empty() && name.front() != '.' && name != "version.txt" && !name.ends_with(".part") &&
         name.find(',') == std::string::npos;
}

struct Present {
  std::string name;
  fs::file_time_type modified;
};

std::vector<Present> PresentFiles(const std::string& dir) {
  std::vector<Present> files;
  std::error_code ec;
  auto add = [&](const fs::path& folder, bool zipsOnly) {
    for (const std::string& name : eng::ListFiles(folder.string())) {
      if (!Served(name) || (zipsOnly && !name.ends_with(".zip"))) continue;
      // Entries are keyed by bare name, so when both folders hold the same name, the one directly
      // in dir wins because it is added first.
      if (std::any_of(files.begin(), files.end(), [&](const Present& p) { return p.name == name; })) continue;
      // If the time can't be read, this overload returns the minimum time instead of throwing, and
      // the file then never counts as newer.
      files.push_back({name, fs::last_write_time(folder / name, ec)});
    }
  };
  add(dir, false);
  add(fs::path(dir) / "android", true);
  std::sort(files.begin(), files.end(), [](const Present& a, const Present& b) { return a.name < b.name; });
  return files;
}

}  // namespace

std::vector<std::string> VersionedFiles(const std::string& dir) {
  std::vector<std::string> names;
  for (const Present& p : PresentFiles(dir)) names.push_back(p.name);
  return names;
}

// Read as the application reads it, so that the tool never carries on from a
// file the application refuses.
std::optional<std::vector<VersionLine>> ParseVersionText(const std::string& text, std::string* error) {
  aed::ParseResult<aed::Versioning> parsed = aed::Versioning::Create(std::string_view(text));
  if (!parsed) {
    *error = parsed.error;
    return std::nullopt;
  }
  std::vector<VersionLine> lines;
  for (const aed::FileVersion& f : parsed.value->filesVersion) lines.push_back({f.fileName, f.version});
  return lines;
}

std::string VersionText(const std::vector<VersionLine>& lines) {
  std::string text;
  for (const VersionLine& l : lines) text += l.name + "," + std::to_string(l.version) + "\n";
  return text;
}

bool UpdateVersionFile(const std::string& dir, const std::vector<std::string>& bump, std::string* error) {
  const fs::path path = fs::path(dir) / "version.txt";
  std::error_code ec;
  const auto old = eng::ReadTextFile(path.string());
  const auto writtenAt = old ? fs::last_write_time(path, ec) : fs::file_time_type::min();
  std::vector<VersionLine> before;
  if (old) {
    std::optional<std::vector<VersionLine>> read = ParseVersionText(*old, error);
    if (!read) {
      *error = path.string() + ": " + *error + "; the application cannot read it either, mend or remove it";
      return false;
    }
    before = std::move(*read);
  }
  const std::vector<Present> present = PresentFiles(dir);

  for (const std::string& b : bump)
    if (std::none_of(present.begin(), present.end(), [&](const Present& p) { return p.name == b; })) {
      *error = "no file " + b + " to bump in " + dir;
      return false;
    }

  std::vector<VersionLine> after;
  auto isPresent = [&](const std::string& name) {
    return std::any_of(present.begin(), present.end(), [&](const Present& p) { return p.name == name; });
  };
  // Call only with a name that is present, since the iterator is used unchecked whenever there is
  // an old file.
  auto changed = [&](const std::string& name) {
    auto it = std::find_if(present.begin(), present.end(), [&](const Present& p) { return p.name == name; });
    bool newer = old && it->modified > writtenAt;
    return newer || std::find(bump.begin(), bump.end(), name) != bump.end();
  };
  // With "a.zip,3" and "b.zip,5" listed, a.zip modified since, b.zip gone and c.zip new, the
  // result is "a.zip,4" then "c.zip,1". If a name is listed twice, the first line counts.
  for (const VersionLine& l : before) {  // known files keep their place
    if (!isPresent(l.name) ||
        std::any_of(after.begin(), after.end(), [&](const VersionLine& a) { return a.name == l.name; }))
      continue;
    const bool up = changed(l.name);
    // Tested before adding one, which would overflow; a file already at the maximum passes while
    // unchanged.
    if (up && l.version == std::numeric_limits<std::int32_t>::max()) {
      *error = l.name + " is at version " + std::to_string(l.version) +
               ", the highest the application reads; nothing was written";
      return false;
    }
    after.push_back({l.name, up ? l.version + 1 : l.version});
  }
  // New files follow in name order and start at 1, even when named in bump.
  for (const Present& p : present)
    if (std::none_of(after.begin(), after.end(), [&](const VersionLine& a) { return a.name == p.name; }))
      after.push_back({p.name, 1});
  return eng::WriteTextFileAtomic(path.string(), VersionText(after), error);
}

}  // namespace tool
