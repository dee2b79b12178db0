/*
 * Serves the entries of a zip file by name, texts in memory and clips as extracted files, with
 * each load on a thread of its own. The archive object keeps one libzip handle for listing and
 * looking up names; LoadAssetAsync checks a name there, then hands a worker copies of all it
 * needs, and the worker opens the file again for itself. Success or failure reaches the caller
 * through the shared request. The cancel flag is the one thing Close uses to stop running workers,
 * and it must join them before the clip folder goes.
 */
#include "platform/zip/zip_asset_archive.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/files.h"
#include "platform/zip/zip_names.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

constexpr size_t kChunk = 256 * 1024;

// Everything a worker touches; it shares nothing with the archive object.
struct LoadJob {
  std::string archivePath;
  std::string clipFolder;
  std::shared_ptr<std::atomic<bool>> cancel;
  std::shared_ptr<eng::AssetRequest> request;
};

// One worker's own handle on the archive with one entry open in it. The constructor reports
// failure only through *error, so a caller must check that before Size or Read; the destructor
// copes with either handle being null.
class OpenEntry {
 public:
  OpenEntry(const std::string& archivePath, const std::string& name, std::string* error) {
    int code = 0;
    zip_ = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (!zip_) {
      *error = "cannot open " + archivePath + ": " + ZipErrorText(code);
      return;
    }
    zip_stat_init(&stat_);
    file_ = zip_fopen(zip_, name.c_str(), 0);
    if (!file_ || zip_stat(zip_, name.c_str(), 0, &stat_) != 0)
      *error = "cannot read \"" + name + "\" in " + archivePath + ": " + zip_strerror(zip_);
  }
  ~OpenEntry() {
    // The entry goes first, as it reads through the archive handle; zip_discard then closes that
    // without writing anything back.
    if (file_) zip_fclose(file_);
    if (zip_) zip_discard(zip_);
  }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;

  // The size is meaningful only when libzip flags it as present, so -1 stands for an entry that
  // declares none.
  long long Size() const { return (stat_.valid & ZIP_STAT_SIZE) ? static_cast<long long>(stat_.size) : -1; }
  // Bytes read, 0 at the end, -1 on a damaged entry (*error says why).
  long long Read(char* buffer, size_t size, std::string* error) {
    zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) *error = std::string("damaged entry: ") + zip_file_strerror(file_);
    return n;
  }

 private:
  zip_t* zip_ = nullptr;
  zip_file_t* file_ = nullptr;
  zip_stat_t stat_;
};

// The data of an entry must be exactly the size its archive declares: the
// reader goes on past it, so a small declared size could hide any amount.
std::string SizeError(const std::string& name, long long declared, long long read) {
  if (declared < 0) return "\"" + name + "\" declares no size";
  if (read > declared) return "\"" + name + "\" runs past its declared size of " + std::to_string(declared) + " bytes";
  return "\"" + name + "\" ends at " + std::to_string(read) + " of its declared " + std::to_string(declared) + " bytes";
}

// Whether `bytes` fit in the free space where `folder` is (or will be).
bool Fits(const std::string& folder, long long bytes, std::string* error) {
  const std::optional<long long> free = eng::FreeMegabytes(folder);
  // The comparison is strict: with 10 MB free, 10485759 bytes pass and 10485760 do not. Unknown
  // free space counts as no room.
  if (free && bytes < *free * 1048576LL) return true;
  *error = "no room to extract " + std::to_string(bytes) + " bytes into " + folder + " (" +
           (free ? std::to_string(*free) + " MB free)" : std::string("free space unknown)"));
  return false;
}

// Runs on a worker thread. Each way out either fails or completes the request, so nobody is left
// waiting on it.
void LoadText(const LoadJob& job) {
  const std::string& name = job.request->Name();
  std::string error;
  OpenEntry entry(job.archivePath, name, &error);
  if (!error.empty()) return job.request->Fail(error);
  const long long declared = entry.Size();
  if (declared > ZipAssetArchive::kMaxTextBytes)
    return job.request->Fail("\"" + name + "\" is too large for a text asset");
  if (declared < 0) return job.request->Fail(SizeError(name, declared, 0));
  std::string text;
  // The declared size is known to lie between 0 and kMaxTextBytes here, which bounds this
  // allocation.
  text.reserve(static_cast<size_t>(declared));
  char buffer[16 * 1024];
  for (;;) {
    if (job.cancel->load()) return job.request->Fail("archive closed");
    long long n = entry.Read(buffer, sizeof buffer, &error);
    if (n < 0) return job.request->Fail("\"" + name + "\": " + error);
    if (n == 0) break;
    const long long read = static_cast<long long>(text.size()) + n;
    // Tested before appending, so the text never outgrows its declared size: with 100 declared and
    // 90 held, a read of 20 fails at 110.
    if (read > declared) return job.request->Fail(SizeError(name, declared, read));
    text.append(buffer, static_cast<size_t>(n));
  }
  if (static_cast<long long>(text.size()) != declared)
    return job.request->Fail(SizeError(name, declared, static_cast<long long>(text.size())));
  job.request->CompleteText(std::move(text));
}

// Extracts to NAME.part and renames, so a clip on disk is always whole.
void LoadClip(const LoadJob& job) {
  const std::string& name = job.request->Name();
  std::string error;
  OpenEntry entry(job.archivePath, name, &error);
  if (!error.empty()) return job.request->Fail(error);
  const long long declared = entry.Size();
  if (declared < 0) return job.request->Fail(SizeError(name, declared, 0));
  // Checked before the first byte: a clip that cannot fit must not fill the disk first.
  if (!Fits(job.clipFolder, declared, &error)) return job.request->Fail(error);
  const fs::path target = fs::path(job.clipFolder) / name;
  const fs::path part = target.string() + ".part";
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  // An entry name may contain folders, hence the parent is created first. Its error code is not
  // looked at, since a missing folder shows up here as a file that won't open.
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  if (!out) return job.request->Fail("cannot write " + part.string());
  std::vector<char> buffer(kChunk);
  // Closes before removing, because Windows does not delete a file that is still open. Every
  // failure after the .part file is opened must go through here, or the partial file stays behind.
  auto fail = [&](const std::string& why) {
    out.close();
    fs::remove(part, ec);
    job.request->Fail(why);
  };
  long long written = 0;
  for (;;) {
    if (job.cancel->load()) return fail("archive closed");
    long long n = entry.Read(buffer.data(), buffer.size(), &error);
    if (n < 0) return fail("\"" + name + "\": " + error);
    if (n == 0) break;
    if (written + n > declared) return fail(SizeError(name, declared, written + n));
    if (!out.write(buffer.data(), n)) return fail("cannot write " + part.string());
    written += n;
  }
  if (written != declared) return fail(SizeError(name, declared, written));
  // Closing flushes what the stream still buffers, so a full disk may show only now; the state is
  // tested again before the rename.
  out.close();
  if (!out) return fail("cannot write " + part.string());
  fs::rename(part, target, ec);
  if (ec) return fail("cannot store " + target.string() + ": " + ec.message());
  job.request->CompleteClip(target.string());
}

}  // namespace

ZipAssetArchive::ZipAssetArchive(std::string path, zip_t* zip)
    : path_(std::move(path)),
      clipFolder_(path_ + ".clips"),
      zip_(zip),
      cancel_(std::make_shared<std::atomic<bool>>(false)) {}

ZipAssetArchive::~ZipAssetArchive() { Close(); }

std::unique_ptr<ZipAssetArchive> ZipAssetArchive::Open(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (error) *error = "no archive at " + path;
    return nullptr;
  }
  int code = 0;
  // The consistency check is made once here; the workers' own opens leave it out.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) {
    if (error) *error = "cannot open archive " + path + ": " + ZipErrorText(code);
    return nullptr;
  }
  std::unique_ptr<ZipAssetArchive> archive(new ZipAssetArchive(path, zip));
  // Done only once the archive has opened, so a failed Open leaves the folder alone.
  fs::remove_all(archive->clipFolder_, ec);  // left over from a run that ended without closing
  return archive;
}

std::vector<std::string> ZipAssetArchive::EntryNames() const {
  std::vector<std::string> names;
  if (!zip_) return names;
  zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    // Names ending in "/" are folders, which Contains refuses as well.
    if (name && *name && std::string_view(name).back() != '/') names.emplace_back(name);
  }
  return names;
}

bool ZipAssetArchive::Contains(std::string_view name) const {
  if (!zip_ || name.empty() || name.back() == '/') return false;
  return zip_name_locate(zip_, std::string(name).c_str(), 0) >= 0;
}

std::shared_ptr<eng::AssetRequest> ZipAssetArchive::LoadAssetAsync(const std::string& name) {
  auto request = std::make_shared<eng::AssetRequest>(name);
  if (!zip_) {
    request->Fail("archive " + path_ + " is closed");
    return request;
  }
  if (!Contains(name)) {
    request->Fail("no asset \"" + name + "\" in " + path_);
    return request;
  }
  const eng::AssetKind kind = eng::AssetKindOf(name);
  // Only clips need this test, as their entry name becomes a path on disk; a text's name is used
  // just for lookup.
  if (kind == eng::AssetKind::VideoClip && !IsSafeEntryName(name)) {
    request->Fail("refusing to extract \"" + name + "\": not a plain relative name");
    return request;
  }
  LoadJob job{path_, clipFolder_, cancel_, request};
  workers_.emplace_back([job = std::move(job), kind] {
    if (kind == eng::AssetKind::VideoClip)
      LoadClip(job);
    else
      LoadText(job);
  });
  return request;
}

// The order matters: raise the flag, join, then remove the folder, so no worker is still writing
// into it. Workers look at the flag between chunks, so the wait is about one read or write each. A
// second call finds zip_ null and returns. Paths of clips already handed out stop existing here.
void ZipAssetArchive::Close() {
  if (!zip_) return;
  cancel_->store(true);
  for (std::thread& t : workers_) t.join();
  workers_.clear();
  zip_discard(zip_);
  zip_ = nullptr;
  std::error_code ec;
  fs::remove_all(clipFolder_, ec);
}

}  // namespace plat
