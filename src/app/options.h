#pragma once
#include <optional>
#include <string>
#include <vector>

namespace aed {

// The command line of aed360.
struct Options {
  bool help = false;
  bool headless = false;  // otherwise the window (--window, the default)
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<std::string> configFile;
  std::optional<std::string> serverUrl;
  std::optional<std::string> logFile;
  double frameDt = 1.0 / 60.0;
  bool realTime = false;
  // Device answers; unset keeps the headless device's own.
  std::optional<std::string> systemLanguage;
  std::optional<bool> gyro;
  std::optional<long long> freeMb;
  std::optional<bool> network;
  // Configuration overrides.
  std::optional<bool> debug;
  std::optional<bool> bundle;
};

struct OptionsResult {
  Options options;
  std::string error;  // empty when the command line is valid
};

// Arguments without the program name. Both "--opt VALUE" and "--opt=VALUE".
OptionsResult ParseOptions(const std::vector<std::string>& args);
OptionsResult ParseOptions(int argc, char** argv);

// The text of --help.
std::string UsageText();

}  // namespace aed
