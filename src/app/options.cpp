/*
 * Turns the command line into an Options value, or into one message that says what is wrong with
 * it. Parse walks the arguments once: plain flags are handled in place, and options with a value
 * are looked up in a table whose entries check the text and store the result. Checks between
 * options wait until the walk is over, so the order of the arguments does not matter to them.
 * Every failure goes through Fail, which throws, and ParseOptions turns the exception into the
 * error text. The help text is a separate literal that the table does not feed.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/config.h"
#include "base/enums.h"
#include "engine/ui_focus.h"

namespace aed {
namespace {

// Throws the message of a bad command line; caught in ParseOptions.
struct OptionError {
  // Ends up unchanged in OptionsResult::error, so it has to read as a complete message.
  std::string message;
};

// Being noreturn lets a function such as Switch end with a call to it instead of a return, and
// lets the converters use their parsed value after the check without an else branch.
[[noreturn]] void Fail(std::string message) { throw OptionError{std::move(message)}; }

// Only the two exact words are accepted, case included; the pair is chosen by the table entry,
// such as on/off or ok/fail.
bool Switch(const std::string& option, const std::string& value, const char* on, const char* off) {
  if (value == on) return true;
  if (value == off) return false;
  Fail(option + " takes " + on + " or " + off + ", not \"" + value + "\"");
}

// Used where 0 is meaningful, such as --free-mb and --frame-times-skip; Count is the variant that
// starts at 1.
long long WholeNumber(const std::string& option, const std::string& value) {
  long long n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars stops at the first character it cannot use, so the end must be compared too: "12a"
  // parses as 12 but stops before the "a". An empty text, a leading space or plus sign, and a
  // number too large for long long are refused as well.
  if (ec != std::errc() || end != value.data() + value.size() || n < 0)
    Fail(option + " takes a whole number of 0 or more, not \"" + value + "\"");
  return n;
}

// The upper limit is one second a frame, and 0 is refused because a frame must advance time. The
// value is a plain decimal: "0.02" passes, while "1/60" stops at the slash and fails.
double FrameSeconds(const std::string& option, const std::string& value) {
  double s = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
  // from_chars reads "inf" and "nan" as valid doubles, and nan would slip past both comparisons,
  // so isfinite is needed.
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(s) || s <= 0 || s > 1)
    Fail(option + " takes seconds above 0 and at most 1, not \"" + value + "\"");
  return s;
}

// Differs from FrameSeconds in its range: 0 is allowed and there is no upper limit besides being
// finite.
double Seconds(const std::string& option, const std::string& value) {
  double s = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(s) || s < 0)
    Fail(option + " takes seconds of 0 or more, not \"" + value + "\"");
  return s;
}

// Like WholeNumber but without 0, for a run length in frames.
long long Count(const std::string& option, const std::string& value) {
  long long n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < 1)
    Fail(option + " takes a whole number of 1 or more, not \"" + value + "\"");
  return n;
}

// "WIDTHxHEIGHT", each side within what a window can be.
Options::Size WindowSize(const std::string& option, const std::string& value) {
  constexpr int kMin = 16, kMax = 16384;
  // Both sides start at 0, below kMin, so a side that was never parsed cannot pass for a size.
  Options::Size size;
  const char* p = value.data();
  const char* last = value.data() + value.size();
  auto w = std::from_chars(p, last, size.width);
  // The test against last comes before the dereference, because for "1280" the parse stops at the
  // very end and there is no character to look at. For "1280x720" it stops at the x, and the
  // height is read from the character after it up to the end.
  bool ok = w.ec == std::errc() && w.ptr != last && *w.ptr == 'x';
  if (ok) {
    auto h = std::from_chars(w.ptr + 1, last, size.height);
    ok = h.ec == std::errc() && h.ptr == last;
  }
  // The range check also refuses negative sides, which from_chars accepts for an int. Both limits
  // are included, so 16x16 passes and 15x16 does not.
  ok = ok && size.width >= kMin && size.width <= kMax && size.height >= kMin && size.height <= kMax;
  if (!ok)
    Fail(option + " takes WIDTHxHEIGHT in points, each from " + std::to_string(kMin) + " to " + std::to_string(kMax) +
         " (such as 1280x720), not \"" + value + "\"");
  return size;
}

// "DX,DY": whole window points each way, within a screen or two.
Options::Drag DragBy(const std::string& option, const std::string& value) {
  constexpr int kMax = 10000;
  // Signed values are wanted here, since a drag may go left or up: "-200,50" gives dx -200 and dy
  // 50.
  int dx = 0, dy = 0;
  const char* last = value.data() + value.size();
  auto x = std::from_chars(value.data(), last, dx);
  // Same guard as in WindowSize: the comma is looked at only when the first number did not use up
  // the whole text. A space after the comma makes the second parse fail.
  bool ok = x.ec == std::errc() && x.ptr != last && *x.ptr == ',';
  if (ok) {
    auto y = std::from_chars(x.ptr + 1, last, dy);
    ok = y.ec == std::errc() && y.ptr == last;
  }
  if (!ok || std::abs(dx) > kMax || std::abs(dy) > kMax)
    Fail(option + " takes DX,DY in whole points, each from -" + std::to_string(kMax) + " to " + std::to_string(kMax) +
         " (such as 200,0), not \"" + value + "\"");
  // The casts are needed because braces do not allow an int variable to narrow to float.
  return {float(dx), float(dy)};
}

// "Tab,Tab,Enter": key names, each one ParseKeyName takes.
std::vector<std::string> KeyNames(const std::string& option, const std::string& value) {
  // The names are kept as text and not as parsed keys; ParseKeyName serves here only to refuse a
  // bad name before the run starts.
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    // For "Tab,Enter" the first comma is at 3, which gives "Tab", and start moves to 4; the next
    // search finds no comma, so the rest, "Enter", is the last name. Nothing is trimmed or
    // skipped: two commas in a row hand ParseKeyName an empty name.
    std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!eng::ParseKeyName(name))
      Fail(option + " takes key names separated by commas (" + std::string(eng::kKeyNames) + "), not \"" + name + "\"");
    names.push_back(std::move(name));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// Returns the text it was given once it is known to name a scene. The enum's none is parsed like
// the others but is no scene to load, so it counts as a mistake.
std::string SceneName(const std::string& option, const std::string& value) {
  std::optional<SceneT> scene = ParseSceneT(value);
  if (!scene || *scene == SceneT::none)
    Fail(option + " takes " + ToString(SceneT::_0_SplashScreen) + ", " + ToString(SceneT::_1_Menu) + " or " +
         ToString(SceneT::_2_MainScene) + ", not \"" + value + "\"");
  return value;
}

Options::Selection Selection(const std::string& option, const std::string& value) {
  const size_t slash = value.find('/');
  // Without a slash, find gives npos and substr takes the whole value as the scenario; the model
  // then stays unset and the check below fails. For "Pediatrico/Philips" the slash is at 10, so
  // the model text starts at 11. A second slash would belong to the model text.
  std::optional<ScenarioT> scenario = ParseScenarioT(value.substr(0, slash));
  std::optional<DaeT> dae = slash == std::string::npos ? std::nullopt : ParseDaeT(value.substr(slash + 1));
  if (!scenario || *scenario == ScenarioT::none || !dae || *dae == DaeT::none)
    Fail(option + " takes SCENARIO/MODEL such as ExtraOspedaliero/Zoll or Pediatrico/Philips, not \"" + value + "\"");
  return {*scenario, *dae};
}

// Checks the form only: exactly two lower-case ASCII letters. "IT" and "ita" are refused, while
// two letters that name no language pass.
std::string Language(const std::string& option, const std::string& value) {
  bool ok = value.size() == 2;
  for (char c : value) ok = ok && c >= 'a' && c <= 'z';
  if (!ok) Fail(option + " takes a two-letter language code such as it or en, not \"" + value + "\"");
  return value;
}

// yes|no: the device's answer; mouse: a gyroscope the mouse turns (the
// device then answers yes itself).
void Gyro(Options& o, const std::string& option, const std::string& value) {
  // Assigned for each value, so a later --gyro yes or no switches off an earlier mouse; in turn,
  // mouse clears an earlier answer below. The last --gyro wins, and gyro and gyroMouse are never
  // both set.
  o.gyroMouse = value == "mouse";
  if (o.gyroMouse) {
    o.gyro.reset();
    return;
  }
  if (value != "yes" && value != "no") Fail(option + " takes yes, no or mouse, not \"" + value + "\"");
  o.gyro = value == "yes";
}

// An empty value can still arrive, from "--script=" or from an empty quoted argument.
std::string NonEmpty(const std::string& option, const std::string& value) {
  if (value.empty()) Fail(option + " needs a value");
  return value;
}

// One table row: the option's full name with its dashes, and the function that checks the value
// and stores it. The name is passed along so that messages can quote it.
struct ValueOption {
  const char* name;
  std::function<void(Options&, const std::string& name, const std::string& value)> apply;
  // Left out in a row, this stays false and the option is accepted headless too. Parse reads it to
  // refuse window options in a headless run.
  bool windowOnly = false;
};

// Built on the first call and kept for the whole program, which is why FindValueOption may hand
// out pointers into it. Most rows assign, so a repeated option keeps its last value; the rows for
// taps, drags, resizes and keys append, so repeats add up in the order given.
const std::vector<ValueOption>& ValueOptions() {
  static const std::vector<ValueOption> kOptions = {
      {"--script", [](Options& o, auto& n, auto& v) { o.script = NonEmpty(n, v); }},
      {"--data-dir", [](Options& o, auto& n, auto& v) { o.dataDir = NonEmpty(n, v); }},
      {"--config", [](Options& o, auto& n, auto& v) { o.configFile = NonEmpty(n, v); }},
      {"--server",
       [](Options& o, auto& n, auto& v) {
         // CheckServerUrl answers with the reason for a refusal, or an empty text when it has
         // none; the option's name goes in front to make the message.
         if (std::string why = CheckServerUrl(v); !why.empty()) Fail(n + " " + why);
         o.serverUrl = v;
       }},
      {"--log", [](Options& o, auto& n, auto& v) { o.logFile = NonEmpty(n, v); }},
      {"--export-records", [](Options& o, auto& n, auto& v) { o.exportRecords = NonEmpty(n, v); }},
      {"--frame-dt", [](Options& o, auto& n, auto& v) { o.frameDt = FrameSeconds(n, v); }},
      {"--system-language", [](Options& o, auto& n, auto& v) { o.systemLanguage = Language(n, v); }},
      {"--gyro", [](Options& o, auto& n, auto& v) { Gyro(o, n, v); }},
      {"--free-mb", [](Options& o, auto& n, auto& v) { o.freeMb = WholeNumber(n, v); }},
      {"--network", [](Options& o, auto& n, auto& v) { o.network = Switch(n, v, "on", "off"); }},
      {"--xr", [](Options& o, auto& n, auto& v) { o.xr = Switch(n, v, "ok", "fail"); }},
      {"--debug", [](Options& o, auto& n, auto& v) { o.debug = Switch(n, v, "on", "off"); }},
      {"--bundle", [](Options& o, auto& n, auto& v) { o.bundle = Switch(n, v, "on", "off"); }},
      {"--screenshot", [](Options& o, auto& n, auto& v) { o.screenshot = NonEmpty(n, v); }, true},
      {"--quit-after", [](Options& o, auto& n, auto& v) { o.quitAfter = Seconds(n, v); }, true},
      {"--quit-after-frames", [](Options& o, auto& n, auto& v) { o.quitAfterFrames = Count(n, v); }, true},
      {"--window-size", [](Options& o, auto& n, auto& v) { o.windowSize = WindowSize(n, v); }, true},
      {"--frame-times", [](Options& o, auto& n, auto& v) { o.frameTimes = NonEmpty(n, v); }, true},
      {"--frame-times-skip", [](Options& o, auto& n, auto& v) { o.frameTimesSkip = WholeNumber(n, v); }, true},
      {"--start-scene", [](Options& o, auto& n, auto& v) { o.startScene = SceneName(n, v); }, true},
      {"--selection", [](Options& o, auto& n, auto& v) { o.selection = Selection(n, v); }, true},
      {"--tap", [](Options& o, auto& n, auto& v) { o.taps.push_back(NonEmpty(n, v)); }, true},
      {"--drag", [](Options& o, auto& n, auto& v) { o.drags.push_back(DragBy(n, v)); }, true},
      {"--resize", [](Options& o, auto& n, auto& v) { o.resizes.push_back(WindowSize(n, v)); }, true},
      {"--keys",
       [](Options& o, auto& n, auto& v) {
         // One --keys may bring several names. They join those of earlier --keys options, and a
         // bad name throws in KeyNames before any name of this value is added.
         for (std::string& k : KeyNames(n, v)) o.keys.push_back(std::move(k));
       },
       true},
      {"--play", [](Options& o, auto& n, auto& v) { o.play = NonEmpty(n, v); }, true},
  };
  return kOptions;
}

// Names must match in full, since abbreviations are not looked for. Null means the option is
// unknown.
const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& o : ValueOptions())
    if (name == o.name) return &o;
  return nullptr;
}

// The export reads the data folder and nothing else: any other option would
// be ignored without a word. The first such option, or empty.
std::string OptionBesideExport(const std::vector<std::string>& args) {
  // Works on the raw arguments because Options does not record which options were given: an
  // explicit --window, for one, leaves no trace there. Parse has already accepted the arguments,
  // so each option that needs a value has one.
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i].substr(0, args[i].find('='));
    if (name == "--export-records" || name == "--data-dir") {
      // The name equals the whole argument only when there was no "=", as in "--data-dir DIR";
      // then DIR is stepped over so that it is not taken for an option. In "--data-dir=DIR" the
      // value is already part of this argument.
      if (name == args[i]) ++i;  // its value follows
      continue;
    }
    if (name != "--check-options") return name;
  }
  return {};
}

Options Parse(const std::vector<std::string>& args) {
  Options o;
  bool window = false;
  std::string windowOption;  // the first option that needs the window
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help does not end the walk, so "--help --bogus" is still an error. Flags are compared with
    // the whole argument: "--headless=on" matches none of them and fails further down as an
    // unknown option.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--check-options") {
      o.checkOnly = true;
      continue;
    }
    if (arg == "--window") {
      window = true;
      continue;
    }
    if (arg == "--real-time") {
      o.realTime = true;
      continue;
    }
    if (arg == "--stereo-view") {
      o.stereoView = true;
      // Keeps the first window option only, as the later message names just one. This flag has no
      // table row, so it has to register itself here.
      if (windowOption.empty()) windowOption = arg;
      continue;
    }
    if (arg.rfind("--", 0) != 0) Fail("unexpected argument \"" + arg + "\"");
    const size_t eq = arg.find('=');
    // Split at the first "=", so a value may contain more of them: "--tap=A=B" gives the name
    // --tap and the value "A=B". Without one, substr with npos takes the whole argument.
    const std::string name = arg.substr(0, eq);
    const ValueOption* option = FindValueOption(name);
    if (!option) Fail("unknown option \"" + name + "\"");
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else {
      if (i + 1 >= args.size()) Fail(name + " needs a value");
      // Moves i past the value, which is taken whatever it looks like: in "--tap --help" the
      // second word is the tap's path and no help is shown.
      value = args[++i];
    }
    option->apply(o, name, value);
    if (option->windowOnly && windowOption.empty()) windowOption = name;
  }
  // From here on the options are checked against each other. A request for help skips this, so it
  // works beside options that would otherwise conflict.
  if (o.help) return o;
  // Comes before the other checks so that a stray option beside the export is reported as such,
  // not as a missing --script or a similar complaint.
  if (o.exportRecords)
    if (std::string other = OptionBesideExport(args); !other.empty())
      Fail("--export-records runs alone (with --data-dir), not with " + other);
  if (o.headless && window) Fail("--headless and --window exclude each other");
  // Together with the next check this makes --headless and --script require each other.
  if (o.headless && !o.script) Fail("--headless needs --script FILE");
  if (!o.headless && o.script) Fail("--script runs only with --headless");
  if (o.headless && !windowOption.empty()) Fail(windowOption + " runs only in the window");
  if (!o.headless && o.xr) Fail("--xr runs only with --headless");
  // Needs its own check because --gyro has no windowOnly mark: its yes and no are valid in both
  // modes.
  if (o.headless && o.gyroMouse) Fail("--gyro mouse runs only in the window");
  if (o.play && o.startScene) Fail("--play and --start-scene exclude each other");
  // As --play excludes --start-scene, this also rules out --selection together with --play.
  if (o.selection && !o.startScene) Fail("--selection needs --start-scene");
  return o;
}

}  // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  try {
    // Assigned only when Parse returns. After a failure options holds the defaults, not the part
    // that was understood, so a caller must look at error first.
    r.options = Parse(args);
  } catch (const OptionError& e) {
    r.error = e.message;
  }
  return r;
}

OptionsResult ParseOptions(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program name, and copies the arguments into strings that the
  // other overload reads.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseOptions(args);
}

std::string UsageText() {
  // Everything up to the closing parenthesis and quote is printed as it stands, indentation
  // included, and that pair of characters must not occur inside the text. A new option or changed
  // default has to be written here by hand: the 1/60 of --frame-dt and the 1 of --frame-times-skip
  // repeat the initial values in Options.
  return R"(Usage: aed360 [--window] [options]
       aed360 --headless --script FILE [options]
       aed360 --export-records FILE [--data-dir DIR]

AED training with interactive 360-degree videos. Without --headless the
application opens its window.

  --help                  show this text
  --check-options         check the other options, the configuration and the
                          script, then exit (0, or 2 naming the problem)
  --window                open the window (the default)
  --headless              run without a window, driven by a script
  --script FILE           the script of the headless run
  --data-dir DIR          keep private data and prefs.json in DIR
                          (default $XDG_DATA_HOME/aed360, prefs in $XDG_CONFIG_HOME/aed360);
                          one application at a time: a second exits with 3
  --config FILE           configuration file (default: the installed aed360.json)
  --export-records FILE   write the training records of the data folder to FILE
                          as one JSON array of statements, then exit (opens no
                          window and talks to no server)
  --server URL            content server base URL, ending with "/"
  --log FILE              append every log line to FILE (the terminal shows
                          warnings and errors only, unless debug is on)
  --frame-dt S            seconds per headless frame (default 1/60)
  --real-time             headless frames keep pace with the wall clock (for runs
                          that talk to a real server, whose answers take real time)
  --system-language L     the language the device reports (it, en, ...)
  --gyro yes|no           whether the device has a gyroscope (default: the
                          machine's sensor in the window, none headless)
  --gyro mouse            (window) the mouse and arrow keys stand for a
                          gyroscope: the device has one, a drag with the right
                          button or the arrow keys turn it (in the viewer the
                          left button drags too), so the viewer can be tried here
  --free-mb N             free megabytes the device reports (default: the real figure)
  --network on|off        network reachability (default: the machine's interfaces)
                          (these four mean the same in the window and headless)
  --xr ok|fail            whether the headless stereo viewer's initialisation
                          succeeds (default ok); fail tests the viewer refused
  --debug on|off          debug drawing, and every log line on the terminal
                          (overrides isDebugOn)
  --bundle on|off         content as asset archives (overrides UseBundleSys)

Watching one video in the window:
  --play FILE             watch the 360-degree video FILE on the inside of the
                          sphere: the experience scene opens after the splash and
                          plays it; drag with the mouse to look around
  --stereo-view           draw the stereo view (both eyes side by side, for the
                          configured viewerProfile) whatever the mode, as for a
                          video watched in a headset; the close mark is the
                          viewer mode's own and is not drawn

Keyboard in the window:
  Tab, Shift+Tab          move the focus ring through the page's controls (a
                          pop-up keeps it among its own); not in the viewer
  Enter, Space            press the control with the focus, as a click does
  1, 2                    the first or second answer of the open question
  Escape                  back to the previous page (where the page offers
                          it); during a video the Menu question; in the
                          viewer its close mark
  arrow keys              turn the view of the video

Window run controls (tests and benchmarks):
  --start-scene NAME      load NAME (_0_SplashScreen, _1_Menu, _2_MainScene) after
                          the first frame, skipping the splash
  --selection S/M         the scenario and AED model chosen before it, such as
                          ExtraOspedaliero/Zoll (a stored video starts its run)
  --window-size WxH       window size in points (default: fitted to the screen)
  --quit-after S          end after S seconds of real time
  --quit-after-frames N   end after N frames, every one drawn (for measuring)
  --tap PATH              click the phone-canvas control PATH where the window
                          shows it, once it is tappable; repeat for more, in turn
  --keys K1,K2,...        after the taps, press the keys in turn, each once the
                          page has settled (Tab, Shift+Tab, Enter, Space, 1, 2,
                          Escape, Left, Right, Up, Down); repeat for more
  --drag DX,DY            after the keys, once the scene has settled, drag with
                          the left button from the window's centre by DX,DY
                          points (y down); repeat for more, in turn
  --resize WxH            after the drags, once the scene has settled, resize the
                          window to WxH points as a user would (the viewer's
                          stereo view in a window of any shape); repeat for more
  --screenshot FILE       at the end save the last frame to FILE (PNG), the
                          screen layout to FILE.layout and the active tree with
                          its texts to FILE.tree (as the headless dump prints it)
  --frame-times FILE      at the end append the frame time summary to FILE
  --frame-times-skip N    leave the first N frames out of it (default 1)

Script commands, one a line ("#" starts a comment, texts in double quotes):
  run S | frames N | until EXPECTATION [S]
  load SCENE [DEVICE] | tap PATH | gaze PATH | gaze still PATH | gaze none
  click PATH
  swipe DX DY [FRAMES] (pixels a frame, y up) | close-viewer
  key NAME (Tab, Shift+Tab, Enter, Space, 1, 2, Escape, Left, Right, Up, Down)
  video-seek S | video-error "MESSAGE"
  set network on|off | set free-mb N | set gyro yes|no
  expect page NAME | expect scene NAME | expect device NAME
  expect active PATH | expect inactive PATH
  expect text PATH "TEXT" | expect text-contains PATH "TEXT"
  expect log [INFO|WARN|ERROR] "TEXT" | expect no-log [INFO|WARN|ERROR] "TEXT"
  expect pref KEY VALUE | expect no-pref KEY
  expect file NAME | expect no-file NAME
  expect playing SOUND | expect stopped SOUND | expect played SOUND
  expect viewer on|off | expect video playing|paused
  expect focus PATH | expect focus none
  dump [PATH]

Exit status: 0 every expectation held, 1 a step or expectation failed,
2 a bad command line, configuration or script.
)";
}

}  // namespace aed
