/*
 * Appends statements to a record file and reads them back. Reading loads the whole file and parses
 * it line by line, so a broken line costs only itself.
 */
#include "records/record_lines.h"

#include <filesystem>
#include <system_error>

#include "engine/file_lock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "records/record_files.h"

namespace aed {

bool AppendRecord(const std::string& path, const eng::Json& statement) {
  std::string error;
  // Without the lock the line is still appended: a record is never given up for it.
  const eng::FileLock lock(RecordsLockPath(path));
  // The readers split at each "\n", so the written JSON must not hold a line break of its own.
  if (eng::AppendLineDurable(path, eng::WriteJson(statement), &error)) return true;
  eng::Log::Error("Training record not saved: " + error);
  return false;
}

std::optional<std::vector<eng::Json>> ReadRecordsChecked(const std::string& path) {
  std::vector<eng::Json> records;
  std::error_code ec;
  const bool there = std::filesystem::exists(path, ec);
  if (ec) return std::nullopt;  // its folder cannot be looked into: not the same as no file
  if (!there) return records;
  std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) return std::nullopt;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text->size();) {
    size_t end = text->find('\n', start);
    // A last line without "\n" is still read; start then passes the end of the text, which ends
    // the loop.
    if (end == std::string::npos) end = text->size();
    // Blank lines are counted before they are skipped, so the number in the warning matches the
    // line in the file.
    ++lineNumber;
    std::string_view line(text->data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::string why;
    std::optional<eng::Json> record = eng::ParseJson(line, &why);
    if (record && record->IsObject()) {
      records.push_back(std::move(*record));
      continue;
    }
    eng::Log::Warn(path + ":" + std::to_string(lineNumber) +
                   ": training record skipped: " + (record ? std::string("not a JSON object") : why));
  }
  return records;
}

std::vector<eng::Json> ReadRecords(const std::string& path) {
  std::optional<std::vector<eng::Json>> records = ReadRecordsChecked(path);
  if (records) return std::move(*records);
  eng::Log::Warn(path + ": training records cannot be read");
  return {};
}

}  // namespace aed
