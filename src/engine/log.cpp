/*
 * Sends each log line to standard error, an optional file and the live captures. Settings and the
 * head of the capture chain sit in one shared LogSinks, which Log::Write reads on each call. A
 * LogCapture links itself in when built and restores the previous head when destroyed, so captures
 * must end in reverse order.
 */
#include "engine/log.h"

namespace eng {
namespace {

struct LogSinks {
  bool toStderr = true;
  Log::StderrLines stderrLines = Log::StderrLines::All;
  std::FILE* file = nullptr;
  LogCapture* capture = nullptr;
};

// Built on first use, so logging works even from another file's static initialiser.
LogSinks& Sinks() {
  static LogSinks sinks;
  return sinks;
}

bool ShownOnStderr(const LogSinks& s, LogLevel level, std::string_view text) {
  if (!s.toStderr) return false;
  if (s.stderrLines == Log::StderrLines::All) return true;
  // The search is case-sensitive and covers the whole text, so a warning that merely mentions
  // DEBUG is hidden too.
  return level != LogLevel::Info && text.find("DEBUG") == std::string_view::npos;
}

}  // namespace

const char* LogLevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "INFO: ";
    case LogLevel::Warn: return "WARN: ";
    case LogLevel::Error: return "ERROR: ";
  }
  return "INFO: ";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warn(std::string_view text) { Write(LogLevel::Warn, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogSinks& s = Sinks();
  const char* prefix = LogLevelPrefix(level);
  if (ShownOnStderr(s, level, text)) {
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    // Flushed per line, so lines already logged survive if the process crashes.
    std::fflush(s.file);
  }
  // Nested captures each get the entry, the outer ones included.
  for (LogCapture* c = s.capture; c; c = c->previous_) {
    c->entries_.push_back({level, std::string(text)});
  }
}

void Log::SetStderr(bool on) { Sinks().toStderr = on; }
void Log::SetStderrLines(StderrLines which) { Sinks().stderrLines = which; }

bool Log::SetFile(const std::string& path) {
  LogSinks& s = Sinks();
  // The old file is closed first, so if the new one can't be opened, file logging stays off.
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

LogCapture::LogCapture() : previous_(Sinks().capture) { Sinks().capture = this; }

LogCapture::~LogCapture() {
  // Captures are scoped, so the newest is always the one leaving.
  Sinks().capture = previous_;
}

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts matching entries, not occurrences: an entry holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
