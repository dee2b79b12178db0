// Covers src/app/driver/script.cpp.
#include "app/driver/script.h"

#include <gtest/gtest.h>

namespace aed::driver {
namespace {

// Parses a script that must hold exactly one command. The checks here don't stop the test, as a
// fatal assertion can't be used in a function that returns a value; an empty result therefore
// yields a default Command instead of indexing an empty list. The error message is read only when
// the first check fails, which is when an error exists.
Command One(const std::string& line) {
  ParsedScript s = ParseScript(line);
  EXPECT_FALSE(s.error) << line << ": " << s.error->message;
  EXPECT_EQ(s.commands.size(), 1u) << line;
  return s.commands.empty() ? Command{} : s.commands[0];
}

TEST(ScriptTest, ClockCommands) {
  EXPECT_DOUBLE_EQ(One("run 2.5").seconds, 2.5);
  EXPECT_EQ(One("frames 3").count, 3);
  Command u = One("until page DaeSelector");
  EXPECT_EQ(u.kind, CommandKind::Until);
  EXPECT_EQ(u.expect.kind, ExpectKind::Page);
  EXPECT_EQ(u.expect.subject, "DaeSelector");
  // With no number after the expectation, the time-out falls back to the default.
  EXPECT_DOUBLE_EQ(u.seconds, kDefaultUntilSeconds);
  // WARN before a quoted text is the level, and the number after the text is the time-out, not
  // part of what is searched for.
  Command t = One("until log WARN \"x y\" 4");
  EXPECT_EQ(t.expect.level, eng::LogLevel::Warn);
  EXPECT_EQ(t.expect.subject, "x y");
  EXPECT_DOUBLE_EQ(t.seconds, 4);
  // A preference expectation takes a name and a value, so "it" is the value and only the word
  // after it, 3, is read as the time-out.
  EXPECT_DOUBLE_EQ(One("until pref language it 3").seconds, 3);
}

TEST(ScriptTest, ActionCommands) {
  Command l = One("load _1_Menu CardbBoard");
  EXPECT_EQ(l.scene, "_1_Menu");
  EXPECT_EQ(l.device, "CardbBoard");
  // A load without a device gives the word "none", not an empty string.
  EXPECT_EQ(One("load _2_MainScene").device, "none");
  EXPECT_EQ(One("tap Canvas_MO/Page_DaeSelector/daeZollBtn").path, "Canvas_MO/Page_DaeSelector/daeZollBtn");
  // Here "none" is a keyword that turns into an empty path, unlike the device of a load, which
  // keeps the word.
  EXPECT_EQ(One("gaze none").path, "");
  EXPECT_EQ(One("gaze Canvas_VR/a").path, "Canvas_VR/a");
  EXPECT_EQ(One("click Canvas_VR/a").kind, CommandKind::Click);
  // The distances may be negative or fractional; the third number is a whole count, which is 1
  // when left out.
  Command s = One("swipe -3 4.5 10");
  EXPECT_DOUBLE_EQ(s.dx, -3);
  EXPECT_DOUBLE_EQ(s.dy, 4.5);
  EXPECT_EQ(s.count, 10);
  EXPECT_EQ(One("swipe 1 0").count, 1);
  EXPECT_EQ(One("close-viewer").kind, CommandKind::CloseViewer);
  EXPECT_EQ(One("key Shift+Tab").kind, CommandKind::Key);
  // The key's name travels in the path field, and a digit stays text.
  EXPECT_EQ(One("key 1").path, "1");
  EXPECT_FALSE(One("set network off").flag);
  // The switches accept yes as well as on and off.
  EXPECT_TRUE(One("set gyro yes").flag);
  EXPECT_EQ(One("set free-mb 40").count, 40);
  EXPECT_DOUBLE_EQ(One("video-seek 65.5").seconds, 65.5);
  // Two layers of escaping are at work: C++ turns the literal into "bad \"codec\"" with its
  // backslashes, and the parser then drops the outer quotes and unescapes the inner ones.
  EXPECT_EQ(One("video-error \"bad \\\"codec\\\"\"").message, "bad \"codec\"");
  EXPECT_EQ(One("dump").path, "");
  EXPECT_EQ(One("dump Canvas_MO").path, "Canvas_MO");
}

// One expectation line and the fields it must fill. The value is empty for kinds that take a
// single operand.
struct ExpectCase {
  const char* line;
  ExpectKind kind;
  const char* subject;
  const char* value;
};

class ExpectParseTest : public testing::TestWithParam<ExpectCase> {};

TEST_P(ExpectParseTest, Reads) {
  const ExpectCase& c = GetParam();
  Command cmd = One(c.line);
  EXPECT_EQ(cmd.kind, CommandKind::Expect);
  EXPECT_EQ(cmd.expect.kind, c.kind);
  EXPECT_EQ(cmd.expect.subject, c.subject);
  EXPECT_EQ(cmd.expect.value, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectParseTest,
    testing::Values(ExpectCase{"expect page SceneSelector", ExpectKind::Page, "SceneSelector", ""},
                    ExpectCase{"expect scene _1_Menu", ExpectKind::Scene, "_1_Menu", ""},
                    ExpectCase{"expect device CardbBoard", ExpectKind::Device, "CardbBoard", ""},
                    ExpectCase{"expect active Canvas_MO", ExpectKind::Active, "Canvas_MO", ""},
                    ExpectCase{"expect inactive Canvas_VR", ExpectKind::Inactive, "Canvas_VR", ""},
                    ExpectCase{"expect text a/b \"Hello # not a comment\"", ExpectKind::Text, "a/b",
                               "Hello # not a comment"},
                    ExpectCase{"expect text-contains a \"ell\"", ExpectKind::TextContains, "a", "ell"},
                    ExpectCase{"expect log \"AWAKE : MainManager\"", ExpectKind::Log, "AWAKE : MainManager", ""},
                    ExpectCase{"expect no-log \"ERROR\"", ExpectKind::NoLog, "ERROR", ""},
                    ExpectCase{"expect pref Gyro 1", ExpectKind::Pref, "Gyro", "1"},
                    ExpectCase{"expect pref language \"it\"", ExpectKind::Pref, "language", "it"},
                    ExpectCase{"expect no-pref LastUpdate", ExpectKind::NoPref, "LastUpdate", ""},
                    ExpectCase{"expect file a.mp4", ExpectKind::File, "a.mp4", ""},
                    ExpectCase{"expect no-file a.mp4", ExpectKind::NoFile, "a.mp4", ""},
                    ExpectCase{"expect playing BackgroundMusic", ExpectKind::Playing, "BackgroundMusic", ""},
                    ExpectCase{"expect stopped QuestionTimer", ExpectKind::Stopped, "QuestionTimer", ""},
                    ExpectCase{"expect played RightAnswer", ExpectKind::Played, "RightAnswer", ""},
                    ExpectCase{"expect viewer off", ExpectKind::Viewer, "off", ""},
                    ExpectCase{"expect focus Canvas_MO/a", ExpectKind::Focus, "Canvas_MO/a", ""},
                    ExpectCase{"expect focus none", ExpectKind::Focus, "", ""},
                    ExpectCase{"expect video paused", ExpectKind::Video, "paused", ""},
                    ExpectCase{"expect records answered 9", ExpectKind::Records, "answered", ""},
                    ExpectCase{"expect record -1 result.response \"2\"", ExpectKind::Record, "result.response", "2"}));

// The same number field holds a count for "records" and a position for "record". A count may be 0,
// but a position may not, as the faulty scripts below show; negative positions such as -2 are kept
// as written.
TEST(ScriptTest, RecordExpectationsTakeACountAndAPosition) {
  EXPECT_EQ(One("expect records terminated 0").expect.number, 0);
  EXPECT_EQ(One("expect record 3 verb.id \"x\"").expect.number, 3);
  EXPECT_EQ(One("expect record -2 verb.id \"x\"").expect.number, -2);
}

TEST(ScriptTest, CommentsBlanksAndLineNumbers) {
  ParsedScript s = ParseScript("\xEF\xBB\xBF# heading\n\n  run 1   # wait\r\n\texpect scene _1_Menu\n");
  ASSERT_FALSE(s.error);
  // This check must be fatal, because the lines after it index both commands.
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 3);
  // The written form leaves out the indentation, the trailing comment and the carriage return.
  EXPECT_EQ(s.commands[0].written, "run 1");
  EXPECT_EQ(s.commands[1].line, 4);
  // An expectation keeps its own written form, without the leading "expect".
  EXPECT_EQ(s.commands[1].expect.written, "scene _1_Menu");
}

// ERROR is read as a level because a quoted text follows it, and that text may be empty.
TEST(ScriptTest, NoLogTakesALevelToo) {
  Command c = One("expect no-log ERROR \"\"");
  EXPECT_EQ(c.expect.kind, ExpectKind::NoLog);
  EXPECT_EQ(c.expect.level, eng::LogLevel::Error);
  EXPECT_EQ(c.expect.subject, "");
}

TEST(ScriptTest, LogLevelWordAloneIsTheText) {
  // A level needs a text after it; a lone quoted INFO is the text itself.
  Command c = One("expect log \"INFO\"");
  // The level stays unset here. Without the quotes, "expect log WARN" is refused, as the table
  // below checks.
  EXPECT_FALSE(c.expect.level);
  EXPECT_EQ(c.expect.subject, "INFO");
}

// A script that must be refused, the line it must be refused at, counted from 1, and a part of the
// message.
struct BadScript {
  const char* text;
  int line;
  const char* problem;
};

class BadScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, StopsAtTheLineWithAReason) {
  ParsedScript s = ParseScript(GetParam().text);
  // Fatal, since the checks below read through the error.
  ASSERT_TRUE(s.error) << GetParam().text;
  EXPECT_EQ(s.error->line, GetParam().line);
  EXPECT_NE(s.error->message.find(GetParam().problem), std::string::npos) << s.error->message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    testing::Values(BadScript{"run 1\n\ntapp x\n", 3, "unknown command \"tapp\""},
                    BadScript{"run\n", 1, "usage: run S"}, BadScript{"run -1\n", 1, "must not be negative"},
                    BadScript{"run soon\n", 1, "must be a number"}, BadScript{"frames 1.5\n", 1, "whole number"},
                    BadScript{"frames 1 2\n", 1, "too many words"},
                    BadScript{"expect pagee X\n", 1, "unknown expectation \"pagee\""},
                    BadScript{"expect page Nowhere\n", 1, "unknown page \"Nowhere\""},
                    BadScript{"expect scene Menu\n", 1, "unknown scene \"Menu\""},
                    BadScript{"expect device Phone\n", 1, "unknown device \"Phone\""},
                    BadScript{"expect played Boom\n", 1, "unknown sound \"Boom\""},
                    BadScript{"expect viewer yes\n", 1, "expected on or off"},
                    BadScript{"expect video stopped\n", 1, "expected playing or paused"},
                    BadScript{"expect text a Hello\n", 1, "the text must be in double quotes"},
                    BadScript{"expect text a\n", 1, "usage: expect text PATH \"TEXT\""},
                    BadScript{"expect text a \"b\" c\n", 1, "too many words"},
                    BadScript{"expect text a \"open\n", 1, "missing its closing double quote"},
                    BadScript{"expect text a \"b\"c\n", 1, "must be followed by a blank"},
                    BadScript{"tap a\"b\n", 1, "double quote inside a word"},
                    BadScript{"video-error \"a\\qb\"\n", 1, "unknown escape"},
                    BadScript{"expect log WARN\n", 1, "the log text must be in double quotes"},
                    BadScript{"until page Empty 0\n", 1, "time-out must be above 0"},
                    BadScript{"until page Empty 1 2\n", 1, "too many words"},
                    BadScript{"until\n", 1, "needs an expectation"}, BadScript{"load Menu\n", 1, "unknown scene"},
                    BadScript{"set network maybe\n", 1, "expected on or off"},
                    BadScript{"set volume 3\n", 1, "unknown setting \"volume\""},
                    BadScript{"swipe 1 0 0\n", 1, "whole number of 1 or more"},
                    BadScript{"close-viewer now\n", 1, "too many words"},
                    BadScript{"key tab\n", 1, "unknown key \"tab\" (Tab, Shift+Tab,"},
                    BadScript{"key \"Tab\"\n", 1, "unknown key"}, BadScript{"key\n", 1, "usage: key NAME"},
                    BadScript{"expect focus\n", 1, "usage: expect focus PATH | focus none"},
                    BadScript{"video-error oops\n", 1, "must be in double quotes"},
                    BadScript{"\"tap\" x\n", 1, "starts with a command"},
                    BadScript{"expect records answered\n", 1, "usage: expect records VERB COUNT"},
                    BadScript{"expect records answered -1\n", 1, "whole number of 0 or more"},
                    BadScript{"expect record 0 verb.id \"x\"\n", 1, "other than 0"},
                    BadScript{"expect record 1 verb.id x\n", 1, "the text must be in double quotes"},
                    // Numbers past what a step can do: no cast may make them pass at once.
                    BadScript{"run 1e308\n", 1, "the seconds must be at most 86400 (a day), not \"1e308\""},
                    BadScript{"run 86401\n", 1, "at most 86400"},
                    BadScript{"until page Empty 1e300\n", 1, "the time-out must be at most 86400"},
                    BadScript{"video-seek 1e20\n", 1, "the seconds must be at most 86400"},
                    BadScript{"swipe 1e300 0\n", 1, "DX must be from -100000 to 100000 pixels"},
                    BadScript{"swipe 0 -1e39\n", 1, "DY must be from -100000 to 100000 pixels"},
                    BadScript{"expect scroll a 2\n", 1, "the position must be from 0 (the bottom) to 1 (the top)"},
                    BadScript{"frames 99999999999999999999\n", 1, "whole number"}));

}  // namespace
}  // namespace aed::driver
