#include "app/driver/script.h"

#include <charconv>
#include <cmath>

#include "audio/audio_manager.h"
#include "base/enums.h"
#include "engine/ui_focus.h"
#include "flow/flow_types.h"

namespace aed::driver {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
  std::string Written() const;
};

std::string Token::Written() const {
  if (!quoted) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// A bad line; caught per line and turned into a ScriptError.
struct LineError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// Words split at blanks, texts in double quotes (\" \\ \n \t inside), and
// everything from a "#" outside quotes is a comment.
std::vector<Token> Tokenize(std::string_view line, std::string* written) {
  std::vector<Token> tokens;
  size_t i = 0;
  size_t end = line.size();
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') {
      end = i;
      break;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        char q = line[i];
        if (q == '"') {
          closed = true;
          ++i;
          break;
        }
        if (q == '\\') {
          if (++i >= line.size()) break;
          switch (line[i]) {
            case '"': t.text += '"'; break;
            case '\\': t.text += '\\'; break;
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            default: Fail(std::string("unknown escape \\") + line[i] + " in a text");
          }
          continue;
        }
        t.text += q;
      }
      if (!closed) Fail("a text is missing its closing double quote");
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        Fail("a text in double quotes must be followed by a blank");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#') {
        if (line[i] == '"') Fail("a double quote inside a word; put the whole text in quotes");
        t.text += line[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  std::string_view kept = line.substr(0, end);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r'))
    kept.remove_suffix(1);
  while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t')) kept.remove_prefix(1);
  *written = std::string(kept);
  return tokens;
}

double Number(const Token& t, const char* what) {
  double v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (t.quoted || ec != std::errc() || p != e || !std::isfinite(v))
    Fail(std::string(what) + " must be a number, not \"" + t.text + "\"");
  return v;
}

// A number from `low` to `high`: past them a script means something it cannot
// get (a run of 1e308 s would step no frame at all).
double NumberWithin(const Token& t, const char* what, double low, double high, const char* range) {
  const double v = Number(t, what);
  if (v < low || v > high) Fail(std::string(what) + " must be " + range + ", not \"" + t.text + "\"");
  return v;
}

double Seconds(const Token& t, const char* what) {
  const double v = Number(t, what);
  if (v < 0) Fail(std::string(what) + " must not be negative");
  return NumberWithin(t, what, 0, kMostScriptSeconds, "at most 86400 (a day)");
}

double SwipeStep(const Token& t, const char* what) {
  return NumberWithin(t, what, -kMostSwipePixels, kMostSwipePixels, "from -100000 to 100000 pixels");
}

long long Count(const Token& t, const char* what, long long min) {
  long long v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (t.quoted || ec != std::errc() || p != e || v < min)
    Fail(std::string(what) + " must be a whole number of " + std::to_string(min) +
         " or more, not \"" + t.text + "\"");
  return v;
}

const std::string& Text(const Token& t, const char* what) {
  if (!t.quoted) Fail(std::string(what) + " must be in double quotes");
  return t.text;
}

const std::string& Word(const Token& t, const char* what) {
  if (t.text.empty()) Fail(std::string(what) + " must not be empty");
  return t.text;
}

bool OnOff(const Token& t, const char* on, const char* off) {
  if (!t.quoted && t.text == on) return true;
  if (!t.quoted && t.text == off) return false;
  Fail(std::string("expected ") + on + " or " + off + ", not \"" + t.text + "\"");
}

template <class ParseFn>
std::string Name(const Token& t, const char* what, ParseFn parse) {
  if (t.quoted || !parse(t.text)) Fail(std::string("unknown ") + what + " \"" + t.text + "\"");
  return t.text;
}

std::optional<eng::LogLevel> LevelWord(const Token& t) {
  if (t.quoted) return std::nullopt;
  if (t.text == "INFO") return eng::LogLevel::Info;
  if (t.text == "WARN") return eng::LogLevel::Warn;
  if (t.text == "ERROR") return eng::LogLevel::Error;
  return std::nullopt;
}

struct ExpectSyntax {
  const char* word;
  ExpectKind kind;
  const char* usage;
};

constexpr ExpectSyntax kExpectations[] = {
    {"page", ExpectKind::Page, "page NAME"},
    {"scene", ExpectKind::Scene, "scene NAME"},
    {"device", ExpectKind::Device, "device NAME"},
    {"active", ExpectKind::Active, "active PATH"},
    {"inactive", ExpectKind::Inactive, "inactive PATH"},
    {"text", ExpectKind::Text, "text PATH \"TEXT\""},
    {"text-contains", ExpectKind::TextContains, "text-contains PATH \"TEXT\""},
    {"log", ExpectKind::Log, "log [INFO|WARN|ERROR] \"TEXT\""},
    {"no-log", ExpectKind::NoLog, "no-log [INFO|WARN|ERROR] \"TEXT\""},
    {"pref", ExpectKind::Pref, "pref KEY VALUE"},
    {"no-pref", ExpectKind::NoPref, "no-pref KEY"},
    {"file", ExpectKind::File, "file NAME"},
    {"no-file", ExpectKind::NoFile, "no-file NAME"},
    {"playing", ExpectKind::Playing, "playing SOUND"},
    {"stopped", ExpectKind::Stopped, "stopped SOUND"},
    {"played", ExpectKind::Played, "played SOUND"},
    {"viewer", ExpectKind::Viewer, "viewer on|off"},
    {"video", ExpectKind::Video, "video playing|paused"},
    {"records", ExpectKind::Records, "records VERB COUNT"},
    {"record", ExpectKind::Record, "record N PATH \"TEXT\""},
    {"focus", ExpectKind::Focus, "focus PATH | focus none"},
    {"scroll", ExpectKind::Scroll, "scroll PATH POSITION (1 the top, 0 the bottom)"},
};

// A statement's place in the history: from 1, or from the end when negative.
long long Position(const Token& t) {
  long long v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  if (t.quoted || ec != std::errc() || p != e || v == 0)
    Fail("the statement must be a whole number other than 0 (1 the first, -1 the last), not \"" + t.text + "\"");
  return v;
}

// Reads the expectation starting at tokens[first]; returns how many tokens it took.
size_t ParseExpectation(const std::vector<Token>& tokens, size_t first, const char* lead,
                        Expectation& x) {
  if (first >= tokens.size()) Fail(std::string(lead) + " needs an expectation such as \"page NAME\"");
  const Token& head = tokens[first];
  const ExpectSyntax* syntax = nullptr;
  for (const ExpectSyntax& s : kExpectations)
    if (!head.quoted && head.text == s.word) syntax = &s;
  if (!syntax) Fail(std::string("unknown expectation \"") + head.text + "\"");
  x.kind = syntax->kind;
  const size_t left = tokens.size() - first - 1;
  auto need = [&](size_t n) {
    if (left < n) Fail(std::string("usage: ") + lead + " " + syntax->usage);
  };
  auto arg = [&](size_t k) -> const Token& { return tokens[first + 1 + k]; };
  size_t used = 1;
  switch (x.kind) {
    case ExpectKind::Page:
      need(1);
      x.subject = Name(arg(0), "page", [](const std::string& s) { return ParsePageT(s).has_value(); });
      used += 1;
      break;
    case ExpectKind::Scene:
      need(1);
      x.subject = Name(arg(0), "scene", [](const std::string& s) { return ParseSceneT(s).has_value(); });
      used += 1;
      break;
    case ExpectKind::Device:
      need(1);
      x.subject = Name(arg(0), "device", [](const std::string& s) { return ParseDeviceT(s).has_value(); });
      used += 1;
      break;
    case ExpectKind::Playing:
    case ExpectKind::Stopped:
    case ExpectKind::Played:
      need(1);
      x.subject = Name(arg(0), "sound", [](const std::string& s) { return ParseSoundNameT(s).has_value(); });
      used += 1;
      break;
    case ExpectKind::Viewer:
      need(1);
      x.subject = OnOff(arg(0), "on", "off") ? "on" : "off";
      used += 1;
      break;
    case ExpectKind::Video:
      need(1);
      x.subject = OnOff(arg(0), "playing", "paused") ? "playing" : "paused";
      used += 1;
      break;
    case ExpectKind::Focus:
      need(1);
      x.subject = (!arg(0).quoted && arg(0).text == "none") ? "" : Word(arg(0), "the path");
      used += 1;
      break;
    case ExpectKind::Active:
    case ExpectKind::Inactive:
      need(1);
      x.subject = Word(arg(0), "the path");
      used += 1;
      break;
    case ExpectKind::File:
    case ExpectKind::NoFile:
      need(1);
      x.subject = Word(arg(0), "the file name");
      used += 1;
      break;
    case ExpectKind::NoPref:
      need(1);
      x.subject = Word(arg(0), "the key");
      used += 1;
      break;
    case ExpectKind::Text:
    case ExpectKind::TextContains:
      need(2);
      x.subject = Word(arg(0), "the path");
      x.value = Text(arg(1), "the text");
      used += 2;
      break;
    case ExpectKind::Pref:
      need(2);
      x.subject = Word(arg(0), "the key");
      x.value = arg(1).text;
      used += 2;
      break;
    case ExpectKind::Scroll:
      need(2);
      x.subject = Word(arg(0), "the path");
      x.position = NumberWithin(arg(1), "the position", 0, 1, "from 0 (the bottom) to 1 (the top)");
      used += 2;
      break;
    case ExpectKind::Records:
      need(2);
      x.subject = Word(arg(0), "the verb");
      x.number = Count(arg(1), "the count", 0);
      used += 2;
      break;
    case ExpectKind::Record:
      need(3);
      x.number = Position(arg(0));
      x.subject = Word(arg(1), "the member path");
      x.value = Text(arg(2), "the text");
      used += 3;
      break;
    case ExpectKind::Log:
    case ExpectKind::NoLog:
      need(1);
      if (left >= 2 && LevelWord(arg(0))) {
        x.level = LevelWord(arg(0));
        x.subject = Text(arg(1), "the log text");
        used += 2;
      } else {
        x.subject = Text(arg(0), "the log text");
        used += 1;
      }
      break;
  }
  for (size_t k = first; k < first + used; ++k)
    x.written += (k == first ? "" : " ") + tokens[k].Written();
  return used;
}

void NoMoreThan(const std::vector<Token>& tokens, size_t n, const char* usage) {
  if (tokens.size() > n) Fail(std::string("too many words; usage: ") + usage);
}

void AtLeast(const std::vector<Token>& tokens, size_t n, const char* usage) {
  if (tokens.size() < n) Fail(std::string("usage: ") + usage);
}

Command ParseCommand(const std::vector<Token>& t) {
  Command c;
  const Token& head = t[0];
  if (head.quoted) Fail("a line starts with a command, not a text");
  const std::string& w = head.text;
  if (w == "run") {
    AtLeast(t, 2, "run S");
    NoMoreThan(t, 2, "run S");
    c.kind = CommandKind::Run;
    c.seconds = Seconds(t[1], "the seconds");
  } else if (w == "frames") {
    AtLeast(t, 2, "frames N");
    NoMoreThan(t, 2, "frames N");
    c.kind = CommandKind::Frames;
    c.count = Count(t[1], "the frame count", 0);
  } else if (w == "until") {
    c.kind = CommandKind::Until;
    size_t used = ParseExpectation(t, 1, "until", c.expect);
    c.seconds = kDefaultUntilSeconds;
    if (t.size() > 1 + used) {
      NoMoreThan(t, 2 + used, "until EXPECTATION [S]");
      c.seconds = Seconds(t[1 + used], "the time-out");
      if (c.seconds <= 0) Fail("the time-out must be above 0");
    }
  } else if (w == "expect") {
    c.kind = CommandKind::Expect;
    size_t used = ParseExpectation(t, 1, "expect", c.expect);
    if (t.size() > 1 + used) Fail("too many words after \"expect " + c.expect.written + "\"");
  } else if (w == "load") {
    AtLeast(t, 2, "load SCENE [DEVICE]");
    NoMoreThan(t, 3, "load SCENE [DEVICE]");
    c.kind = CommandKind::Load;
    c.scene = Name(t[1], "scene", [](const std::string& s) { return ParseSceneT(s).has_value(); });
    c.device = t.size() > 2
                   ? Name(t[2], "device", [](const std::string& s) { return ParseDeviceT(s).has_value(); })
                   : ToString(DeviceT::none);
  } else if (w == "tap" || w == "click") {
    const char* usage = w == "tap" ? "tap PATH" : "click PATH";
    AtLeast(t, 2, usage);
    NoMoreThan(t, 2, usage);
    c.kind = w == "tap" ? CommandKind::Tap : CommandKind::Click;
    c.path = Word(t[1], "the path");
  } else if (w == "gaze") {
    constexpr const char* kUsage = "gaze PATH | gaze still PATH | gaze none";
    AtLeast(t, 2, kUsage);
    c.kind = CommandKind::Gaze;
    c.flag = !t[1].quoted && t[1].text == "still";
    NoMoreThan(t, c.flag ? 3 : 2, kUsage);
    if (c.flag) AtLeast(t, 3, kUsage);
    c.path = c.flag ? Word(t[2], "the path") : (!t[1].quoted && t[1].text == "none") ? "" : Word(t[1], "the path");
  } else if (w == "swipe") {
    AtLeast(t, 3, "swipe DX DY [FRAMES]");
    NoMoreThan(t, 4, "swipe DX DY [FRAMES]");
    c.kind = CommandKind::Swipe;
    c.dx = SwipeStep(t[1], "DX");
    c.dy = SwipeStep(t[2], "DY");
    c.count = t.size() > 3 ? Count(t[3], "the frame count", 1) : 1;
  } else if (w == "key") {
    AtLeast(t, 2, "key NAME");
    NoMoreThan(t, 2, "key NAME");
    c.kind = CommandKind::Key;
    if (t[1].quoted || !eng::ParseKeyName(t[1].text))
      Fail("unknown key \"" + t[1].text + "\" (" + std::string(eng::kKeyNames) + ")");
    c.path = t[1].text;
  } else if (w == "close-viewer") {
    NoMoreThan(t, 1, "close-viewer");
    c.kind = CommandKind::CloseViewer;
  } else if (w == "set") {
    AtLeast(t, 3, "set network on|off | set free-mb N | set gyro yes|no");
    NoMoreThan(t, 3, "set network on|off | set free-mb N | set gyro yes|no");
    if (t[1].text == "network") {
      c.kind = CommandKind::SetNetwork;
      c.flag = OnOff(t[2], "on", "off");
    } else if (t[1].text == "gyro") {
      c.kind = CommandKind::SetGyro;
      c.flag = OnOff(t[2], "yes", "no");
    } else if (t[1].text == "free-mb") {
      c.kind = CommandKind::SetFreeMb;
      c.count = Count(t[2], "the megabytes", 0);
    } else {
      Fail("unknown setting \"" + t[1].text + "\" (network, free-mb or gyro)");
    }
  } else if (w == "video-seek") {
    AtLeast(t, 2, "video-seek S");
    NoMoreThan(t, 2, "video-seek S");
    c.kind = CommandKind::VideoSeek;
    c.seconds = Seconds(t[1], "the seconds");
  } else if (w == "video-error") {
    AtLeast(t, 2, "video-error \"MESSAGE\"");
    NoMoreThan(t, 2, "video-error \"MESSAGE\"");
    c.kind = CommandKind::VideoError;
    c.message = Text(t[1], "the message");
  } else if (w == "dump") {
    NoMoreThan(t, 2, "dump [PATH]");
    c.kind = CommandKind::Dump;
    if (t.size() > 1) c.path = Word(t[1], "the path");
  } else {
    Fail("unknown command \"" + w + "\"");
  }
  return c;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int number = 0;
  size_t start = 0;
  // A leading byte-order mark is not part of the first command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    ++number;
    try {
      std::string written;
      std::vector<Token> tokens = Tokenize(line, &written);
      if (!tokens.empty()) {
        Command c = ParseCommand(tokens);
        c.line = number;
        c.written = std::move(written);
        script.commands.push_back(std::move(c));
      }
    } catch (const LineError& e) {
      script.error = ScriptError{number, e.message};
      return script;
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return script;
}

}  // namespace aed::driver
