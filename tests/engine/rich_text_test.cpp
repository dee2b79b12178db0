// Covers src/engine/rich_text.cpp.
#include "engine/rich_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using eng::Color;
using eng::RichText;

// Checks that markup turns into styled spans and link identifiers, that spans are laid out into
// wrapped and aligned lines, and that a point can be traced back to a link. Describe flattens
// parsed spans into short strings, and Wrap flattens a layout into one string per line, so the two
// value-parameterised tables can compare whole results. Both helpers work from text parsed with
// kBase as the starting colour. The remaining tests read colours, coordinates and link indexes
// directly where a string would hide them.
constexpr Color kBase{0.1f, 0.1f, 0.1f, 1};

// "text|flags" per span: u underline, b bold, i italic, Ln link n, C coloured.
std::vector<std::string> Describe(const RichText& t) {
  std::vector<std::string> out;
  for (const auto& s : t.spans) {
    std::ostringstream d;
    d << s.text << '|';
    // C means different from kBase, so a colour tag that named kBase's own colour would leave no
    // mark here.
    if (!(s.style.color == kBase)) d << 'C';
    if (s.style.underline) d << 'u';
    if (s.style.bold) d << 'b';
    if (s.style.italic) d << 'i';
    // A link index below 0 means no link; 0 is the first link, so the test has to be >= 0.
    if (s.style.link >= 0) d << 'L' << s.style.link;
    out.push_back(d.str());
  }
  return out;
}

struct ParseCase {
  const char* markup;
  std::vector<std::string> spans;
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, SpansAndStyles) {
  EXPECT_EQ(Describe(eng::ParseRichText(GetParam().markup, kBase)), GetParam().spans) << GetParam().markup;
}

INSTANTIATE_TEST_SUITE_P(
    Markup, ParseTable,
    ::testing::Values(ParseCase{"plain", {"plain|"}}, ParseCase{"a<color=#FF0000>red</color>b", {"a|", "red|C", "b|"}},
                      ParseCase{"<u>under</u> <b>bold</b> <i>it</i>", {"under|u", " |", "bold|b", " |", "it|i"}},
                      ParseCase{"<U>caps</U>", {"caps|u"}},
                      // Unquoted link identifiers are what the address markup produces.
                      ParseCase{"see <link=https://a.org/x?y=1><color=#12AD69>a.org/x?y=1</color></link>.",
                                {"see |", "a.org/x?y=1|CL0", ".|"}},
                      ParseCase{"<link=\"id\">x</link><link='two'>y</link>", {"x|L0", "y|L1"}},
                      // Not tags: kept as written.
                      ParseCase{"3 < 4 > 2", {"3 < 4 > 2|"}}, ParseCase{"<color=nonsense>x", {"<color=nonsense>x|"}},
                      ParseCase{"<blink>x</blink>", {"<blink>x</blink>|"}}, ParseCase{"a<", {"a<|"}},
                      ParseCase{"<<b>x", {"<|", "x|b"}}, ParseCase{"< b >x</ b ></b >", {"x</ b >|b"}},
                      ParseCase{"<b x>y", {"<b x>y|"}}, ParseCase{"<color=<b>x", {"<color=|", "x|b"}},
                      ParseCase{"<color = \"red\" >r", {"r|C"}}, ParseCase{"<link=a<b>x</link>", {"x|L0"}},
                      ParseCase{"<color>x<b=1>", {"<color>x<b=1>|"}},
                      // Closing tags without an opening one disappear.
                      ParseCase{"a</color></u></link>b", {"ab|"}}, ParseCase{"one<br>two", {"one\ntwo|"}}));

TEST(RichTextParse, ColoursNestAndRestore) {
  RichText t = eng::ParseRichText("<color=#00FF00>g<color=#0000FF80>b</color>g</color>k", kBase);
  ASSERT_EQ(t.spans.size(), 4u);
  EXPECT_EQ(t.spans[0].style.color, (Color{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(t.spans[1].style.color.b, 1.0f);
  // The last hex pair is alpha: 0x80 is 128, so 128 / 255 is about 0.502. The six-digit form
  // leaves alpha at 1, as span 0 shows.
  EXPECT_NEAR(t.spans[1].style.color.a, 128 / 255.0f, 1e-6);
  // Closing the inner colour brings back the enclosing green, not kBase; kBase returns after the
  // outer tag closes.
  EXPECT_EQ(t.spans[2].style.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(t.spans[3].style.color, kBase);
}

TEST(RichTextParse, ShortHexAndNamedColours) {
  RichText t = eng::ParseRichText("<color=#f00>r</color><color=\"white\">w</color>", kBase);
  ASSERT_EQ(t.spans.size(), 2u);
  EXPECT_EQ(t.spans[0].style.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(t.spans[1].style.color, (Color{1, 1, 1, 1}));
}

TEST(RichTextParse, LinkIdentifiersInOrder) {
  RichText t = eng::ParseRichText("<link=http://www.a.it>A</link> and <link=\"B\">B</link>", kBase);
  EXPECT_EQ(t.links, (std::vector<std::string>{"http://www.a.it", "B"}));
  EXPECT_EQ(t.PlainText(), "A and B");
}

// Long runs of what looks like the start of a tag: every '<' is text, and
// each is looked at once (these took minutes when every '<' searched on).
TEST(RichTextParse, LongRunsOfTagStartsStayText) {
  auto repeated = [](const std::string& piece, size_t bytes) {
    // The size is tested before appending, so the result may overshoot by part of a piece: the
    // 6-byte "<link=" ends at 1048578 bytes, not 1048576.
    std::string s;
    while (s.size() < bytes) s += piece;
    return s;
  };
  const std::string runs[] = {repeated("<", 1 << 20),
                              repeated("< ", 1 << 20) + ">",
                              repeated("<color=", 1 << 20) + ">",
                              repeated("<color=#", 1 << 20) + ">",
                              repeated("<bb", 1 << 20) + ">",
                              repeated("<u=", 1 << 20) + ">"};
  for (const std::string& markup : runs) {
    RichText t = eng::ParseRichText(markup, kBase);
    EXPECT_EQ(t.PlainText(), markup) << markup.substr(0, 10);
    // One span for the whole megabyte also shows that failed tags are not left behind as separate
    // fragments.
    ASSERT_EQ(t.spans.size(), 1u);
  }
  // An unquoted link identifier may itself contain '<', so the first "<link=" takes everything up
  // to the '>' as its identifier. That gives one link and leaves just the x as text.
  RichText links = eng::ParseRichText(repeated("<link=", 1 << 20) + ">x", kBase);
  EXPECT_EQ(links.PlainText(), "x");
  ASSERT_EQ(links.links.size(), 1u);
}

// Each code point is 5 units wide at font size 10; lines are 12 high.
struct Wrapped {
  RichText text;
  eng::TextLayout layout;
  std::vector<std::string> lines;
};

Wrapped Wrap(const char* markup, float box, eng::RichTextLabel::Align align = eng::RichTextLabel::Align::Left,
             bool wrap = true) {
  Wrapped w;
  w.text = eng::ParseRichText(markup, kBase);
  eng::FixedAdvanceMeasurer m;
  w.layout = eng::LayOutText(w.text, {10, box, wrap, align}, m);
  // Sized from the layout's lines rather than from its pieces, so a blank line stays in the result
  // as an empty string, as in one, blank, two.
  w.lines.resize(w.layout.lines.size());
  // One line can hold several pieces, since a style change starts a new span; appending joins
  // them, so b, cc and c read as bccc.
  for (const auto& p : w.layout.pieces) w.lines[size_t(p.line)] += std::string(w.layout.PieceText(w.text, p));
  return w;
}

struct WrapCase {
  const char* markup;
  float box;
  std::vector<std::string> lines;
};

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, Lines) { EXPECT_EQ(Wrap(GetParam().markup, GetParam().box).lines, GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    WordWrap, WrapTable,
    ::testing::Values(WrapCase{"hello world foo", 60, {"hello world", "foo"}},
                      // Exactly the box width still fits.
                      WrapCase{"hello world", 55, {"hello world"}},
                      // Spaces at a wrap are dropped.
                      WrapCase{"aa    bb", 20, {"aa", "bb"}},
                      // A word wider than the box is broken between code points.
                      WrapCase{"abcdefgh", 20, {"abcd", "efgh"}}, WrapCase{"x abcdefgh", 20, {"x", "abcd", "efgh"}},
                      WrapCase{"\xC3\xA0\xC3\xA8\xC3\xAC\xC3\xB2", 10, {"\xC3\xA0\xC3\xA8", "\xC3\xAC\xC3\xB2"}},
                      // Tags inside a word do not split it.
                      WrapCase{"aaa b<color=#f00>cc</color>c", 30, {"aaa", "bccc"}},
                      WrapCase{"one\n\ntwo", 100, {"one", "", "two"}},
                      // No box: no wrapping.
                      WrapCase{"hello world foo", 0, {"hello world foo"}}));

TEST(TextLayout, WrapOffKeepsOneLineButAlignsInTheBox) {
  Wrapped w = Wrap("hello world", 20, eng::RichTextLabel::Align::Center, false);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_FLOAT_EQ(w.layout.width, 20);
  // With wrapping off the text may be wider than the box: (20 - 55) / 2 = -17.5, so it starts left
  // of the box and sticks out equally on both sides.
  EXPECT_FLOAT_EQ(w.layout.pieces[0].x, (20 - 55) / 2.0f);
}

TEST(TextLayout, LinesAlignAndStack) {
  Wrapped right = Wrap("ab cdef", 30, eng::RichTextLabel::Align::Right);
  ASSERT_EQ(right.layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(right.layout.pieces[0].x, 20);  // "ab": 10 wide in 30
  EXPECT_FLOAT_EQ(right.layout.pieces[1].x, 10);  // "cdef": 20 wide
  EXPECT_FLOAT_EQ(right.layout.lines[1].y, 12);
  EXPECT_FLOAT_EQ(right.layout.height, 24);

  Wrapped centre = Wrap("ab", 30, eng::RichTextLabel::Align::Center);
  EXPECT_FLOAT_EQ(centre.layout.pieces[0].x, 10);

  // Empty text has no lines at all, unlike the blank line between two newlines, which is counted.
  EXPECT_TRUE(Wrap("", 30).layout.lines.empty());
  EXPECT_FLOAT_EQ(Wrap("", 30).layout.height, 0);
}

TEST(TextLayout, LinkUnderPointFollowsTheWrappedText) {
  // "visit " then a link that wraps to the second line, then plain text.
  Wrapped w = Wrap("visit <link=L>site here</link> now", 50);
  ASSERT_EQ(w.lines, (std::vector<std::string>{"visit site", "here now"}));
  auto at = [&](float x, float line) { return eng::LinkAt(w.text, w.layout, {x, line * 12 + 6}); };
  EXPECT_EQ(at(2, 0), -1);   // "visit"
  EXPECT_EQ(at(32, 0), 0);   // "site"
  EXPECT_EQ(at(10, 1), 0);   // "here", on the second line
  EXPECT_EQ(at(35, 1), -1);  // "now"
  EXPECT_EQ(at(10, 2), -1);  // below the text
}

}  // namespace
