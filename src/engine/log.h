#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warn, Error };

const char* LogLevelPrefix(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string text;
};

// One line per entry: "INFO: ", "WARN: " or "ERROR: " followed by the text.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warn(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void SetStderr(bool on);
  // Which lines standard error shows; the file and the captures get every line.
  enum class StderrLines {
    All,
    Problems,  // warnings and errors, without the traces marked "DEBUG"
  };
  static void SetStderrLines(StderrLines which);
  // Appends every line to this file as well; empty path closes it.
  static bool SetFile(const std::string& path);
};

// Collects log entries while alive (tests, the headless driver). Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  LogCapture* previous_;
};

}  // namespace eng
