#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"

namespace aed {

// The command line of aed360.
struct Options {
  bool help = false;
  bool checkOnly = false;  // --check-options: check these and the configuration, run nothing
  // --export-records FILE: write the training records of the data folder to FILE, run nothing else.
  std::optional<std::string> exportRecords;
  bool headless = false;  // otherwise the window (--window, the default)
  std::optional<std::string> script;
  std::optional<std::string> dataDir;
  std::optional<std::string> configFile;
  std::optional<std::string> serverUrl;
  std::optional<std::string> logFile;
  double frameDt = 1.0 / 60.0;
  bool realTime = false;
  // Device answers, in the window as headless; unset keeps the device's own.
  std::optional<std::string> systemLanguage;
  std::optional<bool> gyro;
  // --gyro mouse (window only): the mouse and arrow keys stand for a gyroscope.
  bool gyroMouse = false;
  std::optional<long long> freeMb;
  std::optional<bool> network;
  // Whether the headless viewer's initialisation succeeds (--xr ok|fail; unset: it does).
  std::optional<bool> xr;
  // Configuration overrides.
  std::optional<bool> debug;
  std::optional<bool> bundle;
  // Window run controls (tests, benchmarks, watching one video).
  std::optional<std::string> screenshot;  // saved with FILE.layout when the run ends
  std::optional<double> quitAfter;        // seconds of real time
  std::optional<long long> quitAfterFrames;
  struct Size {
    int width = 0, height = 0;
  };
  std::optional<Size> windowSize;  // points
  std::optional<std::string> frameTimes;
  long long frameTimesSkip = 1;  // the first frames (scene building) are left out
  std::optional<std::string> startScene;
  std::vector<std::string> taps;  // controls clicked in turn once tappable
  struct Drag {
    float dx = 0, dy = 0;  // window points, y down
  };
  std::vector<Drag> drags;        // after the taps, in turn
  std::vector<std::string> keys;  // key names pressed in turn after the taps, before the drags
  std::vector<Size> resizes;      // window sizes given in turn after the drags, as a user would
  // The scenario and AED model chosen before the start scene loads.
  struct Selection {
    ScenarioT scenario = ScenarioT::none;
    DaeT dae = DaeT::none;
  };
  std::optional<Selection> selection;
  std::optional<std::string> play;  // a 360-degree video watched in the experience scene
  bool stereoView = false;          // the stereo view whatever the mode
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
