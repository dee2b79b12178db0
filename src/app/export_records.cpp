#include "app/export_records.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/data_folders.h"
#include "engine/files.h"
#include "platform/posix/xdg_paths.h"
#include "records/record_export.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {
namespace {

// Writing the array over a record file would replace its lines with it; the
// files may not be there yet, so the folder they belong in is refused whole.
bool IsRecordFile(const std::string& dataDir, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path records = fs::weakly_canonical(fs::absolute(HistoryPath(dataDir), ec).parent_path(), ec);
  const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (!ec && target.parent_path() == records) return true;
  for (const std::string& record : {HistoryPath(dataDir), OutboxPath(dataDir)})
    if (fs::equivalent(record, file, ec)) return true;  // another name of the same file
  return false;
}

}  // namespace

int ExportRecords(const std::string& dataDir, const std::string& file) {
  const std::string data = plat::ResolvePaths(dataDir, InstalledDataFolders().assets).persistentDataPath;
  if (IsRecordFile(data, file)) {
    std::fprintf(stderr, "aed360: cannot export the training records to %s: it is one of the record files\n",
                 file.c_str());
    return 1;
  }
  const std::string history = HistoryPath(data);
  // A history that is there but cannot be read is not an empty one: exporting
  // none would pass for a trainee without records.
  const std::optional<std::vector<eng::Json>> statements = ReadRecordsChecked(history);
  if (!statements) {
    std::fprintf(stderr, "aed360: cannot export the training records: %s cannot be read\n", history.c_str());
    return 1;
  }
  std::string error;
  if (!eng::WriteTextFileAtomic(file, RecordsArrayText(*statements), &error)) {
    std::fprintf(stderr, "aed360: cannot export the training records to %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  std::printf("Exported %zu training records to %s\n", statements->size(), file.c_str());
  return 0;
}

}  // namespace aed
