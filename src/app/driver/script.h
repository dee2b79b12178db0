#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace aed::driver {

enum class ExpectKind {
  Page,
  Scene,
  Device,
  Active,
  Inactive,
  Text,
  TextContains,
  Log,
  NoLog,
  Pref,
  NoPref,
  File,
  NoFile,
  Playing,
  Stopped,
  Played,
  Viewer,
  Video,
  Focus,
  Records,
  Record,
  Scroll,
};

// One checked condition, as after "expect" or "until".
struct Expectation {
  ExpectKind kind = ExpectKind::Page;
  std::string subject;                 // page, scene, device or sound name; object path; pref key; file name; log text;
                                       // records: a verb; record: a dotted member path;
                                       // on/off (viewer), playing/paused (video); focus: a path, empty for none
  std::string value;                   // expected text, text part or pref value
  long long number = 0;                // records: the count; record: the statement (from 1; from the end when negative)
  double position = 0;                 // scroll: the view's place, 1 at the top of its content, 0 at the bottom
  std::optional<eng::LogLevel> level;  // expect log with a level
  std::string written;                 // as the script wrote it (for messages)
};

enum class CommandKind {
  Run,
  Frames,
  Until,
  Load,
  Tap,
  Gaze,
  Click,
  Swipe,
  CloseViewer,
  Key,
  SetNetwork,
  SetFreeMb,
  SetGyro,
  VideoSeek,
  VideoError,
  Expect,
  Dump,
};

struct Command {
  CommandKind kind = CommandKind::Run;
  int line = 0;
  std::string written;        // the line without its comment
  double seconds = 0;         // run, until (time-out), video-seek
  long long count = 0;        // frames, swipe frames, set free-mb
  double dx = 0, dy = 0;      // swipe
  bool flag = false;          // set network / gyro; gaze still
  std::string path;           // tap, gaze (empty: none), click, dump (empty: everything); key: its name
  std::string scene, device;  // load (device "none" when not given)
  std::string message;        // video-error
  Expectation expect;         // expect, until
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ScriptError> error;  // the first bad line; commands are then incomplete
};

constexpr double kDefaultUntilSeconds = 30;
// The most seconds a run, a time-out or a seek may name.
constexpr double kMostScriptSeconds = 24 * 3600;
// The most pixels a swipe may move in one frame, either way.
constexpr double kMostSwipePixels = 100000;

ParsedScript ParseScript(std::string_view text);

}  // namespace aed::driver
