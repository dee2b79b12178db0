/*
 * Turns the text of a script into a list of commands, line by line, up to the first line that
 * cannot be read. Tokenize splits a line into words and quoted texts, the first word picks a row
 * of kCommands, and that row's reader fills the Command through a Words cursor. The commands until
 * and expect pass the same cursor on to a second table, kExpectations. Readers report trouble by
 * throwing a LineError through Fail, and ParseScript catches it and adds the line number, so
 * callers get a ScriptError instead of an exception.
 */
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
  // Tells a text from a bare word. Keywords such as none, still or INFO count only when unquoted,
  // so an object called "none" can still be named by quoting it.
  bool quoted = false;
  std::string Written() const;
};

std::string Token::Written() const {
  if (!quoted) return text;
  std::string out = "\"";
  for (char c : text) {
    // Puts back the escapes that Tokenize removed, so the result reads as the same token again. A
    // newline has to be escaped because a script line cannot contain one; a tab may stay as it is
    // inside quotes.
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

// Being noreturn, it lets readers such as OnOff end in a call to Fail without a return value after
// it.
[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// Words split at blanks, texts in double quotes (\" \\ \n \t inside), and
// everything from a "#" outside quotes is a comment.
std::vector<Token> Tokenize(std::string_view line, std::string* written) {
  std::vector<Token> tokens;
  size_t i = 0;
  // Marks where the comment starts, or the end of the line when there is none, so that *written
  // leaves the comment out.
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
          // Set only by an unescaped quote. Without it, a line that runs out inside a text could
          // not be told from one whose text ends at the last character.
          closed = true;
          ++i;
          break;
        }
        if (q == '\\') {
          // A backslash as the last character leaves nothing to escape; the loop ends with closed
          // still false and the line is refused below.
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
      // Refuses input such as "a"b, which would otherwise split silently into two tokens. A
      // comment may follow the closing quote directly.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
        Fail("a text in double quotes must be followed by a blank");
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        if (line[i] == '"') Fail("a double quote inside a word; put the whole text in quotes");
        t.text += line[i++];
      }
    }
    tokens.push_back(std::move(t));
  }
  // Keeps the line as the author spaced it, without the comment and the blanks at either end, for
  // use in messages.
  std::string_view kept = line.substr(0, end);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t' || kept.back() == '\r')) kept.remove_suffix(1);
  while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t')) kept.remove_prefix(1);
  *written = std::string(kept);
  return tokens;
}

double Number(const Token& t, const char* what) {
  double v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // Each test catches something different: p != e refuses "5s", where reading stops at the s, and
  // isfinite refuses "inf" and "nan", which from_chars accepts as numbers.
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
  // Tested apart from the range only to give a negative time its own message; the upper limit is
  // left to NumberWithin.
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
  // A number too large for long long comes back with an error code and gets the same message as a
  // malformed one. "2.5" is refused because reading stops at the point.
  if (t.quoted || ec != std::errc() || p != e || v < min)
    Fail(std::string(what) + " must be a whole number of " + std::to_string(min) + " or more, not \"" + t.text + "\"");
  return v;
}

// Insisting on quotes keeps a text of several words from being taken for separate words, and
// catches a forgotten quote here rather than as a wrong comparison later.
const std::string& Text(const Token& t, const char* what) {
  if (!t.quoted) Fail(std::string(what) + " must be in double quotes");
  return t.text;
}

// Takes quoted and bare tokens alike, so a path with blanks can be given in quotes. Only a quoted
// token can be empty.
const std::string& Word(const Token& t, const char* what) {
  if (t.text.empty()) Fail(std::string(what) + " must not be empty");
  return t.text;
}

bool OnOff(const Token& t, const char* on, const char* off) {
  if (!t.quoted && t.text == on) return true;
  if (!t.quoted && t.text == off) return false;
  Fail(std::string("expected ") + on + " or " + off + ", not \"" + t.text + "\"");
}

// Checks names while parsing, so a misspelt page, scene, device or sound stops the script before
// any command runs. Code that later parses the stored name again can count on it being known.
std::string Name(const Token& t, const char* what, bool (*known)(const std::string&)) {
  if (t.quoted || !known(t.text)) Fail(std::string("unknown ") + what + " \"" + t.text + "\"");
  return t.text;
}

bool IsPage(const std::string& s) { return ParsePageT(s).has_value(); }
bool IsScene(const std::string& s) { return ParseSceneT(s).has_value(); }
bool IsDevice(const std::string& s) { return ParseDeviceT(s).has_value(); }
bool IsSound(const std::string& s) { return ParseSoundNameT(s).has_value(); }

bool IsWord(const Token& t, const char* word) { return !t.quoted && t.text == word; }

std::optional<eng::LogLevel> LevelWord(const Token& t) {
  if (t.quoted) return std::nullopt;
  if (t.text == "INFO") return eng::LogLevel::Info;
  if (t.text == "WARN") return eng::LogLevel::Warn;
  if (t.text == "ERROR") return eng::LogLevel::Error;
  return std::nullopt;
}

// A statement's place in the history: from 1, or from the end when negative.
long long Position(const Token& t) {
  long long v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // Zero is refused because positions count from 1 at the front and from -1 at the back, leaving 0
  // with no statement to name.
  if (t.quoted || ec != std::errc() || p != e || v == 0)
    Fail("the statement must be a whole number other than 0 (1 the first, -1 the last), not \"" + t.text + "\"");
  return v;
}

// The words after a command's or an expectation's own word, read in order;
// the usage names what was meant when they do not fit.
class Words {
 public:
  // Keeps a reference to the tokens, not a copy, so the vector has to outlive the cursor and each
  // cursor made from it by Rest.
  Words(const std::vector<Token>& tokens, size_t first, size_t end, std::string usage)
      : tokens_(tokens), next_(first), end_(end), usage_(std::move(usage)) {}

  size_t Left() const { return end_ - next_; }
  size_t Place() const { return next_; }
  const Token& Peek() const {
    // Running out of words ends in the usage message, so a reader may call Next without first
    // checking Left.
    if (!Left()) FailUsage();
    return tokens_[next_];
  }
  const Token& Next() {
    const Token& t = Peek();
    ++next_;
    return t;
  }
  // At most `most` of the words left, read under another usage.
  Words Rest(size_t most, std::string usage) const {
    // Compares with Left() before adding, so the end never passes this cursor's own end and a huge
    // most cannot overflow. The new cursor starts at the same place but moves on its own until
    // CatchUp.
    return Words(tokens_, next_, most < Left() ? next_ + most : end_, std::move(usage));
  }
  // Goes on after what `rest` read.
  void CatchUp(const Words& rest) { next_ = rest.next_; }
  // The words from `first` up to the next one unread, as the script wrote them.
  std::string WrittenFrom(size_t first) const {
    // Rebuilt from tokens with single blanks between them, so it may differ in spacing from the
    // line in the script.
    std::string out;
    for (size_t k = first; k < next_; ++k) out += (k == first ? "" : " ") + tokens_[k].Written();
    return out;
  }
  [[noreturn]] void FailUsage() const { Fail("usage: " + usage_); }
  [[noreturn]] void FailTooMany() const { Fail("too many words; usage: " + usage_); }

 private:
  const std::vector<Token>& tokens_;
  size_t next_;
  size_t end_;
  std::string usage_;
};

// The largest size_t, so that the check against most can never fail for a command that limits its
// words itself.
constexpr size_t kAny = static_cast<size_t>(-1);

// One row of the language: its word, the fewest and the most words after it,
// its usage line, and the check that reads them into the result.
template <class Kind, class Result>
struct Syntax {
  // Matched against the first word of a command or an expectation. Words must differ within a
  // table, because the search runs to the end and a later duplicate would win.
  const char* word;
  Kind kind;
  size_t least, most;
  const char* usage;
  // A plain function pointer, so the lambdas in the tables cannot capture anything; all they know
  // comes from the cursor and the result.
  void (*read)(Words& w, Result& r);
};

// Checks that more than one row shares.
void ReadPath(Words& w, Expectation& x) { x.subject = Word(w.Next(), "the path"); }
void ReadFileName(Words& w, Expectation& x) { x.subject = Word(w.Next(), "the file name"); }
void ReadSound(Words& w, Expectation& x) { x.subject = Name(w.Next(), "sound", IsSound); }
void ReadPathAndText(Words& w, Expectation& x) {
  x.subject = Word(w.Next(), "the path");
  x.value = Text(w.Next(), "the text");
}
void ReadLog(Words& w, Expectation& x) {
  // A level is looked for only when a second word is there to be the text. In until log "x" 5, the
  // first token is quoted and so no level; "x" becomes the text and 5 is left over as the
  // time-out.
  if (w.Left() >= 2 && LevelWord(w.Peek())) x.level = LevelWord(w.Next());
  x.subject = Text(w.Next(), "the log text");
}

using ExpectSyntax = Syntax<ExpectKind, Expectation>;

// The limits count the words after the expectation's own word. A reader may take fewer than most,
// and what it leaves goes back to the command, which reads it or refuses it.
const ExpectSyntax kExpectations[] = {
    {"page", ExpectKind::Page, 1, 1, "page NAME",
     [](Words& w, Expectation& x) { x.subject = Name(w.Next(), "page", IsPage); }},
    {"scene", ExpectKind::Scene, 1, 1, "scene NAME",
     [](Words& w, Expectation& x) { x.subject = Name(w.Next(), "scene", IsScene); }},
    {"device", ExpectKind::Device, 1, 1, "device NAME",
     [](Words& w, Expectation& x) { x.subject = Name(w.Next(), "device", IsDevice); }},
    {"active", ExpectKind::Active, 1, 1, "active PATH", ReadPath},
    {"inactive", ExpectKind::Inactive, 1, 1, "inactive PATH", ReadPath},
    {"text", ExpectKind::Text, 2, 2, "text PATH \"TEXT\"", ReadPathAndText},
    {"text-contains", ExpectKind::TextContains, 2, 2, "text-contains PATH \"TEXT\"", ReadPathAndText},
    {"log", ExpectKind::Log, 1, 2, "log [INFO|WARN|ERROR] \"TEXT\"", ReadLog},
    {"no-log", ExpectKind::NoLog, 1, 2, "no-log [INFO|WARN|ERROR] \"TEXT\"", ReadLog},
    {"pref", ExpectKind::Pref, 2, 2, "pref KEY VALUE",
     [](Words& w, Expectation& x) {
       x.subject = Word(w.Next(), "the key");
       // Takes the token as it is, quoted or not and even empty, because the kind of the stored
       // value is known only when the expectation is checked.
       x.value = w.Next().text;
     }},
    {"no-pref", ExpectKind::NoPref, 1, 1, "no-pref KEY",
     [](Words& w, Expectation& x) { x.subject = Word(w.Next(), "the key"); }},
    {"file", ExpectKind::File, 1, 1, "file NAME", ReadFileName},
    {"no-file", ExpectKind::NoFile, 1, 1, "no-file NAME", ReadFileName},
    {"playing", ExpectKind::Playing, 1, 1, "playing SOUND", ReadSound},
    {"stopped", ExpectKind::Stopped, 1, 1, "stopped SOUND", ReadSound},
    {"played", ExpectKind::Played, 1, 1, "played SOUND", ReadSound},
    {"viewer", ExpectKind::Viewer, 1, 1, "viewer on|off",
     [](Words& w, Expectation& x) { x.subject = OnOff(w.Next(), "on", "off") ? "on" : "off"; }},
    {"video", ExpectKind::Video, 1, 1, "video playing|paused",
     [](Words& w, Expectation& x) { x.subject = OnOff(w.Next(), "playing", "paused") ? "playing" : "paused"; }},
    {"records", ExpectKind::Records, 2, 2, "records VERB COUNT",
     [](Words& w, Expectation& x) {
       x.subject = Word(w.Next(), "the verb");
       x.number = Count(w.Next(), "the count", 0);
     }},
    {"record", ExpectKind::Record, 3, 3, "record N PATH \"TEXT\"",
     [](Words& w, Expectation& x) {
       x.number = Position(w.Next());
       x.subject = Word(w.Next(), "the member path");
       x.value = Text(w.Next(), "the text");
     }},
    {"focus", ExpectKind::Focus, 1, 1, "focus PATH | focus none",
     [](Words& w, Expectation& x) {
       const Token& t = w.Next();
       // Only the bare word none asks for no focus; a quoted "none" is read as a path.
       x.subject = IsWord(t, "none") ? "" : Word(t, "the path");
     }},
    {"scroll", ExpectKind::Scroll, 2, 2, "scroll PATH POSITION (1 the top, 0 the bottom)",
     [](Words& w, Expectation& x) {
       x.subject = Word(w.Next(), "the path");
       x.position = NumberWithin(w.Next(), "the position", 0, 1, "from 0 (the bottom) to 1 (the top)");
     }},
};

// Reads the expectation that follows `lead` ("expect" or "until").
void ReadExpectation(Words& w, const char* lead, Expectation& x) {
  if (!w.Left()) Fail(std::string(lead) + " needs an expectation such as \"page NAME\"");
  const size_t first = w.Place();
  const Token& head = w.Next();
  const ExpectSyntax* syntax = nullptr;
  for (const ExpectSyntax& s : kExpectations)
    if (IsWord(head, s.word)) syntax = &s;
  if (!syntax) Fail(std::string("unknown expectation \"") + head.text + "\"");
  x.kind = syntax->kind;
  // The cursor is cut to the most words this expectation can take, so it cannot read into what
  // follows. In until page NAME 5, page sees only NAME, and 5 stays for the time-out.
  Words args = w.Rest(syntax->most, std::string(lead) + " " + syntax->usage);
  if (args.Left() < syntax->least) args.FailUsage();
  syntax->read(args, x);
  // Moves the command's cursor past the words actually read. WrittenFrom depends on this, since it
  // stops at the next unread word.
  w.CatchUp(args);
  x.written = w.WrittenFrom(first);
}

void ReadSeconds(Words& w, Command& c) { c.seconds = Seconds(w.Next(), "the seconds"); }
// Shares its name with the reader for expectations; the function pointer type in each table
// decides which of the two is meant.
void ReadPath(Words& w, Command& c) { c.path = Word(w.Next(), "the path"); }

using CommandSyntax = Syntax<CommandKind, Command>;

// An expectation takes the words it needs and checks them itself.
const CommandSyntax kCommands[] = {
    {"run", CommandKind::Run, 1, 1, "run S", ReadSeconds},
    {"frames", CommandKind::Frames, 1, 1, "frames N",
     [](Words& w, Command& c) { c.count = Count(w.Next(), "the frame count", 0); }},
    {"until", CommandKind::Until, 0, kAny, "until EXPECTATION [S]",
     [](Words& w, Command& c) {
       ReadExpectation(w, "until", c.expect);
       // Set before the optional time-out is looked at, so an until without one still has a limit.
       c.seconds = kDefaultUntilSeconds;
       if (!w.Left()) return;
       if (w.Left() > 1) w.FailTooMany();
       c.seconds = Seconds(w.Next(), "the time-out");
       // Seconds lets 0 through, which suits run, but a wait needs some time in which to come
       // true.
       if (c.seconds <= 0) Fail("the time-out must be above 0");
     }},
    {"expect", CommandKind::Expect, 0, kAny, "expect EXPECTATION",
     [](Words& w, Command& c) {
       ReadExpectation(w, "expect", c.expect);
       if (w.Left()) Fail("too many words after \"expect " + c.expect.written + "\"");
     }},
    {"load", CommandKind::Load, 1, 2, "load SCENE [DEVICE]",
     [](Words& w, Command& c) {
       c.scene = Name(w.Next(), "scene", IsScene);
       // Without a device word the command carries the name of DeviceT::none, so the field holds a
       // device name either way.
       c.device = w.Left() ? Name(w.Next(), "device", IsDevice) : ToString(DeviceT::none);
     }},
    {"tap", CommandKind::Tap, 1, 1, "tap PATH", ReadPath},
    {"click", CommandKind::Click, 1, 1, "click PATH", ReadPath},
    {"gaze", CommandKind::Gaze, 1, 2, "gaze PATH | gaze still PATH | gaze none",
     [](Words& w, Command& c) {
       const Token& first = w.Next();
       // Decides how the rest is read: after still a path must follow, while without it a second
       // word is one too many. The row's limit of two words cannot tell these apart.
       c.flag = IsWord(first, "still");
       if (c.flag) {
         c.path = Word(w.Next(), "the path");
         return;
       }
       if (w.Left()) w.FailTooMany();
       c.path = IsWord(first, "none") ? "" : Word(first, "the path");
     }},
    {"swipe", CommandKind::Swipe, 2, 3, "swipe DX DY [FRAMES]",
     [](Words& w, Command& c) {
       c.dx = SwipeStep(w.Next(), "DX");
       c.dy = SwipeStep(w.Next(), "DY");
       // Without a frame count the swipe takes a single frame, and the least that can be given is
       // 1.
       c.count = w.Left() ? Count(w.Next(), "the frame count", 1) : 1;
     }},
    {"key", CommandKind::Key, 1, 1, "key NAME",
     [](Words& w, Command& c) {
       const Token& t = w.Next();
       // Refused with the list of accepted names, so the script's author can correct the word from
       // the message alone.
       if (t.quoted || !eng::ParseKeyName(t.text))
         Fail("unknown key \"" + t.text + "\" (" + std::string(eng::kKeyNames) + ")");
       c.path = t.text;
     }},
    {"close-viewer", CommandKind::CloseViewer, 0, 0, "close-viewer", [](Words&, Command&) {}},
    {"set", CommandKind::SetNetwork, 2, 2, "set network on|off | set free-mb N | set gyro yes|no",
     [](Words& w, Command& c) {
       const std::string& setting = w.Next().text;
       const Token& value = w.Next();
       if (setting == "network") {
         // Each setting has a kind of its own, so the reader replaces the one from the row.
         // ParseCommand therefore has to set c.kind before it calls the reader, or this choice
         // would be lost.
         c.kind = CommandKind::SetNetwork;
         c.flag = OnOff(value, "on", "off");
       } else if (setting == "gyro") {
         c.kind = CommandKind::SetGyro;
         c.flag = OnOff(value, "yes", "no");
       } else if (setting == "free-mb") {
         c.kind = CommandKind::SetFreeMb;
         c.count = Count(value, "the megabytes", 0);
       } else {
         Fail("unknown setting \"" + setting + "\" (network, free-mb or gyro)");
       }
     }},
    {"video-seek", CommandKind::VideoSeek, 1, 1, "video-seek S", ReadSeconds},
    {"video-error", CommandKind::VideoError, 1, 1, "video-error \"MESSAGE\"",
     [](Words& w, Command& c) { c.message = Text(w.Next(), "the message"); }},
    {"dump", CommandKind::Dump, 0, 1, "dump [PATH]",
     [](Words& w, Command& c) {
       // With no word the path stays as the Command was made, which is how a dump without a path
       // is told apart.
       if (w.Left()) c.path = Word(w.Next(), "the path");
     }},
};

Command ParseCommand(const std::vector<Token>& tokens) {
  // Needs at least one token; ParseScript skips blank and comment lines before calling this.
  const Token& head = tokens[0];
  if (head.quoted) Fail("a line starts with a command, not a text");
  const CommandSyntax* syntax = nullptr;
  for (const CommandSyntax& s : kCommands)
    if (head.text == s.word) syntax = &s;
  if (!syntax) Fail("unknown command \"" + head.text + "\"");
  Words w(tokens, 1, tokens.size(), syntax->usage);
  // Both limits are checked before the reader runs, so readers with a fixed number of words need
  // no check of their own.
  if (w.Left() < syntax->least) w.FailUsage();
  if (w.Left() > syntax->most) w.FailTooMany();
  Command c;
  c.kind = syntax->kind;
  syntax->read(w, c);
  if (w.Left()) w.FailTooMany();  // a check that stops short of its most
  return c;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int number = 0;
  size_t start = 0;
  // A leading byte-order mark is not part of the first command.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
  // Using <= lets the text after a final newline count as one more, empty line, which yields no
  // command. Then find returns npos and the loop ends.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Counts blank and comment lines too, so that the number matches what an editor shows.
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
      // The commands read before the bad line stay in the result, so a caller has to look at error
      // before running any of them.
      script.error = ScriptError{number, e.message};
      return script;
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return script;
}

}  // namespace aed::driver
