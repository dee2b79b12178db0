// Covers src/app/options.cpp.
#include "app/options.h"

#include <gtest/gtest.h>

namespace aed {
namespace {

// Feeds lists of command-line words to the option parser and checks what comes back: an options
// record with an empty error text, or an error text that names the problem. The lists start at the
// first option, with no program name before it. The accepting tests look at the error before the
// parsed fields, and a table of refused lines at the end checks the wording of the errors. Each
// test parses its own lists and keeps nothing for the next, so they can run in any order.
OptionsResult Parse(const std::vector<std::string>& args) { return ParseOptions(args); }

TEST(OptionsTest, DefaultsOpenTheWindow) {
  OptionsResult r = Parse({});
  // An assertion rather than an expectation: once the parser has refused the line, checks of its
  // fields would only add noise.
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.frameDt, 1.0 / 60.0);
  EXPECT_FALSE(r.options.gyro);
  EXPECT_FALSE(r.options.network);
  // This asks whether a folder was given at all; it does not compare the text with an empty
  // string.
  EXPECT_FALSE(r.options.dataDir);
  // The window is the default, so naming it changes nothing and must not be refused.
  EXPECT_EQ(Parse({"--window"}).error, "");
}

TEST(OptionsTest, EveryHeadlessOption) {
  // One line holds the whole headless set, so this also shows that these options do not exclude
  // each other. The script is there because a headless run without one is refused. Most values
  // stand as a separate word, while --bundle=on covers the joined spelling.
  OptionsResult r =
      Parse({"--headless", "--script",    "s.txt",       "--data-dir", "/tmp/d",     "--config",  "c.json",
             "--server",   "http://h:1/", "--log",       "l.txt",      "--frame-dt", "0.02",      "--system-language",
             "it",         "--gyro",      "yes",         "--free-mb",  "120",        "--network", "off",
             "--debug",    "on",          "--bundle=on", "--xr",       "fail"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.configFile, "c.json");
  EXPECT_EQ(o.serverUrl, "http://h:1/");
  EXPECT_EQ(o.logFile, "l.txt");
  // The text 0.02 has no exact binary form, so the comparison allows a few units in the last
  // place.
  EXPECT_DOUBLE_EQ(o.frameDt, 0.02);
  EXPECT_EQ(o.systemLanguage, "it");
  EXPECT_EQ(o.gyro, true);
  EXPECT_EQ(o.freeMb, 120);
  EXPECT_EQ(o.network, false);
  EXPECT_EQ(o.debug, true);
  EXPECT_EQ(o.bundle, true);
  // The switches have different words for their two states: yes and no for --gyro, on and off for
  // --network, ok and fail for --xr. Here "fail" must arrive as false.
  EXPECT_EQ(o.xr, false);
}

TEST(OptionsTest, EveryWindowOption) {
  // No --window is given: the window options work on the default mode. --play is missing from this
  // line because it excludes --start-scene, so it is parsed by itself further down.
  OptionsResult r = Parse({"--screenshot", "s.png", "--quit-after", "2.5", "--quit-after-frames=660", "--window-size",
                           "1280x720", "--frame-times", "f.txt", "--frame-times-skip", "60", "--start-scene", "_1_Menu",
                           "--selection", "Pediatrico/Philips"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.screenshot, "s.png");
  // 2.5 is exact in binary, so plain equality is enough here.
  EXPECT_EQ(o.quitAfter, 2.5);
  EXPECT_EQ(o.quitAfterFrames, 660);
  // Must hold before the lines below reach through it for the width and height.
  ASSERT_TRUE(o.windowSize);
  EXPECT_EQ(o.windowSize->width, 1280);
  EXPECT_EQ(o.windowSize->height, 720);
  EXPECT_EQ(o.frameTimes, "f.txt");
  EXPECT_EQ(o.frameTimesSkip, 60);
  EXPECT_EQ(o.startScene, "_1_Menu");
  ASSERT_TRUE(o.selection);
  EXPECT_EQ(o.selection->scenario, ScenarioT::Pediatrico);
  EXPECT_EQ(o.selection->dae, DaeT::Philips);
  EXPECT_EQ(Parse({"--play", "clip.mp4"}).options.play, "clip.mp4");
  // A repeated --drag adds to the list in the order given instead of replacing the earlier one, so
  // "200,0" is element 0 and "-15,40" is element 1. The list is taken by value because the parse
  // result is gone at the end of the statement.
  const std::vector<Options::Drag> drags = Parse({"--drag", "200,0", "--drag=-15,40"}).options.drags;
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[1].dx, -15);
  EXPECT_EQ(drags[1].dy, 40);
  const std::vector<Options::Size> resizes = Parse({"--resize", "600x1000", "--resize=1280x720"}).options.resizes;
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(resizes[0].width, 600);
  EXPECT_EQ(resizes[1].height, 720);
  // Both ways of giving several keys end in one list: "Tab,Shift+Tab" splits at the comma into two
  // names and the second --keys appends Enter, which makes three. The parentheses round the
  // expected vector keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(Parse({"--keys", "Tab,Shift+Tab", "--keys=Enter"}).options.keys,
            (std::vector<std::string>{"Tab", "Shift+Tab", "Enter"}));
  EXPECT_TRUE(Parse({"--play", "clip.mp4", "--stereo-view"}).options.stereoView);
  EXPECT_FALSE(Parse({"--play", "clip.mp4"}).options.stereoView);
  // Zero is a valid time and the lowest one: the table below has -1 refused.
  EXPECT_EQ(Parse({"--quit-after", "0"}).options.quitAfter, 0.0);
}

TEST(OptionsTest, GyroMouseLeavesTheDeviceToAnswer) {
  // The last --gyro wins, whichever spelling it uses. Here mouse must also undo the earlier yes;
  // in the second line no must switch the mouse off again.
  Options mouse = Parse({"--gyro", "yes", "--gyro=mouse"}).options;
  EXPECT_TRUE(mouse.gyroMouse);
  EXPECT_FALSE(mouse.gyro);  // the device's own gyroscope is the mouse's
  Options last = Parse({"--gyro", "mouse", "--gyro", "no"}).options;
  EXPECT_FALSE(last.gyroMouse);
  EXPECT_EQ(last.gyro, false);
}

TEST(OptionsTest, HelpWinsOverEverythingElse) {
  // --headless without a script is an error by itself, as the table below shows, so an empty error
  // here proves that help is answered before that rule applies.
  OptionsResult r = Parse({"--headless", "--help"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.help);
}

TEST(OptionsTest, HelpListsEveryOption) {
  const std::string usage = UsageText();
  // The names are written out here, not taken from the parser, so a new option is covered only
  // once it is added. A missing name does not stop the loop, and the message tells which one it
  // was.
  for (const char* o : {"--help",
                        "--window",
                        "--headless",
                        "--script",
                        "--data-dir",
                        "--config",
                        "--server",
                        "--log",
                        "--frame-dt",
                        "--system-language",
                        "--gyro",
                        "--free-mb",
                        "--network",
                        "--debug",
                        "--bundle",
                        "--xr",
                        "--play",
                        "--start-scene",
                        "--selection",
                        "--window-size",
                        "--quit-after",
                        "--quit-after-frames",
                        "--screenshot",
                        "--frame-times",
                        "--frame-times-skip",
                        "--tap",
                        "--drag",
                        "--resize",
                        "--keys",
                        "--export-records"})
    EXPECT_NE(usage.find(o), std::string::npos) << o;
}

// A refused command line and a piece of the error it must give. The piece need not be the whole
// message, so the rest of the wording can change freely.
struct BadLine {
  std::vector<std::string> args;
  const char* problem;
};

class BadOptionsTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadOptionsTest, IsAClearError) {
  OptionsResult r = Parse(GetParam().args);
  // An accepted line fails here too: its error is empty, and no phrase in the table can be found
  // in an empty text.
  EXPECT_NE(r.error.find(GetParam().problem), std::string::npos) << r.error;
}

// Each row should break one rule only, since another fault could be reported in its place. That is
// why rows about window-only options carry a complete "--headless --script s", and why the address
// with a password ends in the required slash. "--free-mb -5" expects the complaint about the
// number, so a word with a leading dash still counts as the value. "nan" needs its own row because
// it compares false with everything, so a plain test for 0 or less would let it pass. The cases
// are numbered by position: a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionsTest,
    testing::Values(
        BadLine{{"--frobnicate"}, "unknown option \"--frobnicate\""},
        BadLine{{"--headless", "--script"}, "--script needs a value"},
        BadLine{{"stray"}, "unexpected argument \"stray\""}, BadLine{{"--headless"}, "--headless needs --script FILE"},
        BadLine{{"--script", "s"}, "--script runs only with --headless"},
        BadLine{{"--headless", "--window", "--script", "s"}, "exclude each other"},
        BadLine{{"--gyro", "maybe"}, "--gyro takes yes, no or mouse"},
        BadLine{{"--headless", "--script", "s", "--gyro", "mouse"}, "--gyro mouse runs only in the window"},
        BadLine{{"--network", "yes"}, "--network takes on or off"},
        BadLine{{"--headless", "--script", "s", "--xr", "no"}, "--xr takes ok or fail"},
        BadLine{{"--xr", "fail"}, "--xr runs only with --headless"},
        BadLine{{"--free-mb", "-5"}, "--free-mb takes a whole number"},
        BadLine{{"--free-mb", "12MB"}, "--free-mb takes a whole number"},
        BadLine{{"--frame-dt", "0"}, "--frame-dt takes seconds above 0"},
        BadLine{{"--frame-dt", "nan"}, "--frame-dt takes seconds above 0"},
        BadLine{{"--system-language", "Italian"}, "two-letter language code"},
        BadLine{{"--server", "http://h:1"}, "must end with \"/\""},
        BadLine{{"--server", "https://u:pw@h:1/videos/"}, "must not hold a user name or password"},
        BadLine{{"--data-dir="}, "--data-dir needs a value"},
        BadLine{{"--quit-after", "-1"}, "--quit-after takes seconds of 0 or more"},
        BadLine{{"--quit-after", "inf"}, "--quit-after takes seconds of 0 or more"},
        BadLine{{"--quit-after-frames", "0"}, "--quit-after-frames takes a whole number of 1 or more"},
        BadLine{{"--quit-after-frames", "2.5"}, "--quit-after-frames takes a whole number of 1 or more"},
        BadLine{{"--window-size", "1280"}, "--window-size takes WIDTHxHEIGHT"},
        BadLine{{"--window-size", "1280x"}, "--window-size takes WIDTHxHEIGHT"},
        BadLine{{"--window-size", "1280x720x2"}, "--window-size takes WIDTHxHEIGHT"},
        BadLine{{"--window-size", "0x720"}, "--window-size takes WIDTHxHEIGHT"},
        BadLine{{"--window-size", "99999x720"}, "--window-size takes WIDTHxHEIGHT"},
        BadLine{{"--frame-times-skip", "-1"}, "--frame-times-skip takes a whole number"},
        BadLine{{"--drag", "200"}, "--drag takes DX,DY"}, BadLine{{"--drag", "1.5,2"}, "--drag takes DX,DY"},
        BadLine{{"--drag", "20000,0"}, "--drag takes DX,DY"},
        BadLine{{"--headless", "--script", "s", "--drag", "1,1"}, "--drag runs only in the window"},
        BadLine{{"--resize", "600"}, "--resize takes WIDTHxHEIGHT"},
        BadLine{{"--headless", "--script", "s", "--resize", "600x1000"}, "--resize runs only in the window"},
        BadLine{{"--keys", "Tab,,Enter"}, "--keys takes key names separated by commas"},
        BadLine{{"--keys", "tab"}, "--keys takes key names separated by commas (Tab, Shift+Tab,"},
        BadLine{{"--headless", "--script", "s", "--keys", "Tab"}, "--keys runs only in the window"},
        BadLine{{"--start-scene", "_3_Nowhere"}, "--start-scene takes _0_SplashScreen, _1_Menu or _2_MainScene"},
        BadLine{{"--start-scene", "none"}, "--start-scene takes"},
        BadLine{{"--screenshot="}, "--screenshot needs a value"}, BadLine{{"--play", ""}, "--play needs a value"},
        BadLine{{"--headless", "--script", "s", "--screenshot", "x.png"}, "--screenshot runs only in the window"},
        BadLine{{"--headless", "--script", "s", "--play", "v.mp4"}, "--play runs only in the window"},
        BadLine{{"--headless", "--script", "s", "--stereo-view"}, "--stereo-view runs only in the window"},
        BadLine{{"--play", "v.mp4", "--start-scene", "_1_Menu"}, "--play and --start-scene exclude each other"},
        BadLine{{"--start-scene", "_2_MainScene", "--selection", "Zoll"}, "--selection takes SCENARIO/MODEL"},
        BadLine{{"--start-scene", "_2_MainScene", "--selection", "Pediatrico/none"}, "--selection takes"},
        BadLine{{"--selection", "Pediatrico/Zoll"}, "--selection needs --start-scene"},
        BadLine{{"--export-records", "r.json", "--headless", "--script", "s"}, "--export-records runs alone"},
        BadLine{{"--export-records", "r.json", "--screenshot", "x.png"}, "not with --screenshot"},
        // Read by nothing on that path: refused rather than ignored.
        BadLine{{"--data-dir", "d", "--export-records=r.json", "--server", "http://x/"}, "not with --server"},
        BadLine{{"--export-records", "r.json", "--log", "l.txt"}, "not with --log"},
        BadLine{{"--export-records="}, "--export-records needs a value"}));

}  // namespace
}  // namespace aed
