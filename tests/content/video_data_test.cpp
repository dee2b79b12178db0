// Covers src/content/video_data.cpp.
#include "content/video_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aed {
namespace {

// Checks how two text formats become ordered lists: bookmark rows split at commas and
// point-of-interest rows split at underscores, six fields each. The tests pass literal text to the
// static create functions and inspect a result that carries either a value or an error message. A
// row of the wrong shape is dropped quietly, while a number that does not read rejects the whole
// text. Bookmarks are read without a culture; points of interest use the one passed in or the
// process-wide current one.
const NumberCulture kDot{'.', '\0'};
const NumberCulture kItalian{',', '.'};

// Reduces a list to its names, so that one comparison checks which rows were kept and in what
// order.
std::vector<std::string> Names(const std::vector<Bookmark>& list) {
  std::vector<std::string> names;
  for (const auto& b : list) names.push_back(b.Name);
  return names;
}

std::vector<std::string> Types(const std::vector<PointOfInterest>& list) {
  std::vector<std::string> types;
  for (const auto& p : list) types.push_back(p.type);
  return types;
}

TEST(BookmarkFile, ReadsEveryColumnOfARow) {
  auto r = VideoData::CreateBookMarks(
      "Q1,65.5,Q1_TEXT,Q1_A1,Q1_A2,2\n"
      "Q2, 7.25e1 , spaced text , a1 ,a2 , -3 \n");
  // Stops the test here on failure, because the lines below dereference the value.
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.value->size(), 2u);
  const Bookmark& q1 = (*r.value)[0];
  EXPECT_EQ(q1.Name, "Q1");
  EXPECT_DOUBLE_EQ(q1.TimePosition, 65.5);
  EXPECT_EQ(q1.Text, "Q1_TEXT");
  EXPECT_EQ(q1.Answer1, "Q1_A1");
  EXPECT_EQ(q1.Answer2, "Q1_A2");
  EXPECT_EQ(q1.Answer, 2);
  EXPECT_FALSE(q1.isExecuted);
  EXPECT_EQ(q1.TimeOffset, 0.0);
  // Keys are kept exactly; numbers allow white space, sign and exponent.
  const Bookmark& q2 = (*r.value)[1];
  // " 7.25e1 " is 7.25 times 10, with the white space around it ignored.
  EXPECT_DOUBLE_EQ(q2.TimePosition, 72.5);
  EXPECT_EQ(q2.Text, " spaced text ");
  EXPECT_EQ(q2.Answer1, " a1 ");
  EXPECT_EQ(q2.Answer2, "a2 ");
  EXPECT_EQ(q2.Answer, -3);
}

TEST(BookmarkFile, LineEndsAndBlankLinesGiveTheSameRecords) {
  // The same three rows with LF, CRLF, lone CR and a mixture of them. CRLF has to count as one
  // line end, and the last row needs none.
  const char* texts[] = {
      "A,1,t,a,b,1\nB,2,t,a,b,2\nC,3,t,a,b,1",
      "A,1,t,a,b,1\r\nB,2,t,a,b,2\r\nC,3,t,a,b,1\r\n",
      "A,1,t,a,b,1\rB,2,t,a,b,2\rC,3,t,a,b,1\r",
      "\n\r\nA,1,t,a,b,1\n\n\r\rB,2,t,a,b,2\r\n\r\nC,3,t,a,b,1\n\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto r = VideoData::CreateBookMarks(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Names(*r.value), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ((*r.value)[1].Answer, 2);
  }
}

// Shape alone decides here: there is no quoting, so a comma inside a question adds a field, and
// one empty field is enough to drop the row.
TEST(BookmarkFile, RowsThatAreNotSixFilledColumnsAreSkipped) {
  const char* rows[] = {
      "",
      "   ",
      "X,1,t,a,b",          // five fields
      "X,1,t,a,b,1,extra",  // seven
      "X,1,question, with comma,a,b,1",
      "X,12,5,t,a,b,1",  // decimal comma: seven fields
      "X,1,,a,b,1",      // empty field
      ",1,t,a,b,1",
      "X,1,t,a,b,",
      "X;1;t;a;b;1",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    // The good row after the bad one shows that reading goes on past a skipped row.
    auto r = VideoData::CreateBookMarks(std::string(row) + "\nOK,5,t,a,b,1\n");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Names(*r.value), std::vector<std::string>{"OK"});
  }
}

TEST(BookmarkFile, EmptyTextGivesEmptyList) {
  auto r = VideoData::CreateBookMarks("");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r.value->empty());
}

// These rows do have six filled fields, so they get as far as number parsing. A single space
// counts as filled, which is why "Q, ,t,a,b,1" fails the file instead of being skipped. A header
// line gets no special treatment and fails on its word "time".
TEST(BookmarkFile, ANumberThatDoesNotReadFailsTheWholeFile) {
  struct Case {
    const char* row;
    const char* field;
    int column;
  } cases[] = {
      {"name,time,text,answer1,answer2,answer", "\"time\"", 2},  // header line
      {"Q,12x,t,a,b,1", "\"12x\"", 2},
      {"Q, ,t,a,b,1", "\" \"", 2},
      {"Q,NaN,t,a,b,1", "\"NaN\"", 2},
      {"Q,Infinity,t,a,b,1", "\"Infinity\"", 2},
      {"Q,1e999,t,a,b,1", "\"1e999\"", 2},
      {"Q,0x10,t,a,b,1", "\"0x10\"", 2},
      {"Q,1,t,a,b,2.0", "\"2.0\"", 6},
      {"Q,1,t,a,b,2147483648", "\"2147483648\"", 6},
      {"Q,1,t,a,b,one", "\"one\"", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The bad row comes after a good one: no partial list is given.
    auto r = VideoData::CreateBookMarks(std::string("OK,5,t,a,b,1\r\n\r\n") + c.row);
    EXPECT_FALSE(r.value.has_value());
    EXPECT_NE(r.error.find("bookmark file line 3"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.field), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("column " + std::to_string(c.column)), std::string::npos) << r.error;
  }
}

TEST(BookmarkFile, ErrorMessageIsShortAndPrintable) {
  // The field is over 500 characters long and starts with an escape byte, so a message under 120
  // characters proves that the quoted field is cut.
  const std::string field = "\x1b[31m" + std::string(500, '9') + "x";
  auto r = VideoData::CreateBookMarks("Q," + field + ",t,a,b,1");
  ASSERT_FALSE(r.value.has_value());
  EXPECT_LT(r.error.size(), 120u) << r.error;
  EXPECT_EQ(r.error.find('\x1b'), std::string::npos);
}

// A damaged download holds arbitrary bytes: none above ASCII reaches the log
// either (0x9b starts a control sequence on some terminals; a cut UTF-8
// sequence is no text).
TEST(BookmarkFile, ErrorMessageMasksBytesAboveAscii) {
  // The literal is split because a hex escape takes in every hex digit that follows it: unsplit,
  // the 3 and 1 would become part of the \x9b escape.
  auto r = VideoData::CreateBookMarks(
      "Q,\x9b"
      "31m\xc3,t,a,b,1");
  ASSERT_FALSE(r.value.has_value());
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass the
  // comparison.
  for (const char c : r.error) EXPECT_LT(static_cast<unsigned char>(c), 0x7f) << r.error;
}

TEST(BookmarkFile, MissingTextFails) {
  auto r = VideoData::CreateBookMarks(std::nullopt);
  EXPECT_FALSE(r.value.has_value());
  EXPECT_EQ(r.error, "bookmark file is missing");
}

TEST(BookmarkFile, OrderedByDueTimeWithTiesInFileOrder) {
  // "2e1" is 20, so mid, tieA and tieB are all due at the same time and must keep their file
  // order. A negative time is accepted and sorts first.
  auto r = VideoData::CreateBookMarks(
      "late,30,t,a,b,1\nfirst,10,t,a,b,1\nmid,20,t,a,b,7\n"
      "tieA,20,t,a,b,1\ntieB,2e1,t,a,b,1\nneg,-1,t,a,b,1\n");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(Names(*r.value), (std::vector<std::string>{"neg", "first", "mid", "tieA", "tieB", "late"}));
  EXPECT_EQ((*r.value)[2].Answer, 7);  // kept even though no answer matches it
}

TEST(PoiFile, ReadsEveryColumnOfARow) {
  auto r = VideoData::CreatePoisBook("door_12_20_1.5_0_-3", kDot);
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.value->size(), 1u);
  const PointOfInterest& p = (*r.value)[0];
  EXPECT_EQ(p.type, "door");
  EXPECT_EQ(p.startingTime, 12.0f);
  EXPECT_EQ(p.endTime, 20.0f);
  // Exact comparison works because 1.5, 0 and -3 have exact float representations.
  EXPECT_EQ(p.TargetPosition(), (std::array<float, 3>{1.5f, 0.0f, -3.0f}));
}

TEST(PoiFile, LineEndsBlankLinesAndSkippedRows) {
  const char* texts[] = {
      "a_1_2_0_0_0\nb_3_4_0_0_0\n",
      "a_1_2_0_0_0\r\nb_3_4_0_0_0\r\n",
      "a_1_2_0_0_0\rb_3_4_0_0_0",
      "\r\n\na_1_2_0_0_0\n\n\nb_3_4_0_0_0\r\r",
      "a_1_2_0_0_0\nfront_door_5_6_0_0_0\nb_3_4_0_0_0\n",   // label with underscore
      "a_1_2_0_0_0\nc_5__0_0_0\nb_3_4_0_0_0\nd_1_2_3_4\n",  // empty field, five fields
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto r = VideoData::CreatePoisBook(text, kDot);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(Types(*r.value), (std::vector<std::string>{"a", "b"}));
  }
}

TEST(PoiFile, OrderedByStartWithTiesInFileOrderAndEmptyWindowsKept) {
  // The row "early" ends at 5, before its start at 10, and is still kept. tieA stays ahead of tieB
  // although it ends later, 25 against 21, so the end time plays no part in the order.
  auto r = VideoData::CreatePoisBook("late_30_40_0_0_0\nearly_10_5_0_0_0\ntieA_20_25_0_0_0\ntieB_20_21_0_0_0\n", kDot);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(Types(*r.value), (std::vector<std::string>{"early", "tieA", "tieB", "late"}));
}

TEST(PoiFile, NumbersFollowTheCulture) {
  // kDot has no group separator, so a comma makes the number fail. Under kItalian "1.500" is 1500,
  // because exactly three digits follow the full stop. The x of a row that does not read is a
  // filler and is not compared.
  struct Case {
    NumberCulture culture;
    const char* row;
    bool reads;
    float x;
  } cases[] = {
      {kDot, "t_1_2_1.5_0_0", true, 1.5f},
      {kDot, "t_1_2_1,5_0_0", false, 0},
      {kDot, "t_1_2_ 2.5e1 _0_0", true, 25.0f},
      {kItalian, "t_1_2_1,5_0_0", true, 1.5f},
      {kItalian, "t_1_2_-0,25_0_0", true, -0.25f},
      {kItalian, "t_1_2_1.500_0_0", true, 1500.0f},
      // With grouping full stops, "1.5" is neither 1.5 nor fifteen: it fails.
      {kItalian, "t_1_2_1.5_0_0", false, 0},
      {kItalian, "t_1_2_12.5_0_0", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto r = VideoData::CreatePoisBook(c.row, c.culture);
    // Must be fatal: if a row expected to read did not, the access below would use an empty
    // optional.
    ASSERT_EQ(r.value.has_value(), c.reads) << r.error;
    if (c.reads) {
      EXPECT_EQ((*r.value)[0].x, c.x);
    }
  }
}

TEST(PoiFile, ANumberThatDoesNotReadFailsTheWholeFile) {
  auto r = VideoData::CreatePoisBook("a_1_2_0_0_0\nb_3_4_0_0_z\n", kDot);
  EXPECT_FALSE(r.value.has_value());
  // Pins the whole message: the good first row does not save the file, and both the line and the
  // column count from 1.
  EXPECT_EQ(r.error, "point-of-interest file line 2: \"z\" in column 6 is not a number");

  // 1e39 would fit a double, so this shows that coordinates are held to the float range of about
  // 3.4e38.
  auto big = VideoData::CreatePoisBook("a_1_2_0_0_1e39", kDot);  // beyond 32 bits
  EXPECT_FALSE(big.value.has_value());

  auto missing = VideoData::CreatePoisBook(std::nullopt, kDot);
  EXPECT_EQ(missing.error, "point-of-interest file is missing");
}

TEST(PoiFile, DefaultCultureIsTheSettableCurrentOne) {
  NumberCulture::SetCurrent(kItalian);
  auto italian = VideoData::CreatePoisBook("t_1_2_1,5_0_0");
  // Reset before the ASSERT below, which returns from the test on failure and would otherwise
  // leave the Italian culture set for later tests.
  NumberCulture::SetCurrent(std::nullopt);
  ASSERT_TRUE(italian) << italian.error;
  EXPECT_EQ((*italian.value)[0].x, 1.5f);
}

TEST(VideoDataCreate, KeepsTextsAndBothLists) {
  // The bookmark rows are given out of time order, to show that the list is sorted while the
  // stored text stays exactly as passed in.
  auto r = VideoData::Create("Q2,20,t,a,b,1\nQ1,10,t,a,b,2", "p_1_2_3_4_5", kDot);
  ASSERT_TRUE(r) << r.error;
  const VideoData& data = *r.value;
  EXPECT_EQ(Names(data.getBookMarks()), (std::vector<std::string>{"Q1", "Q2"}));
  EXPECT_EQ(Types(data.getpois()), std::vector<std::string>{"p"});
  EXPECT_EQ(data.getBookmarksFile(), "Q2,20,t,a,b,1\nQ1,10,t,a,b,2");
  EXPECT_EQ(data.getPoisBookFile(), "p_1_2_3_4_5");
}

// Bookmarks are read first, so their error hides any problem with the other text. The
// point-of-interest error appears only once the bookmarks read well.
TEST(VideoDataCreate, FailsWithTheFirstErrorMet) {
  EXPECT_EQ(VideoData::Create(std::nullopt, std::nullopt, kDot).error, "bookmark file is missing");
  EXPECT_EQ(VideoData::Create("Q,x,t,a,b,1", std::nullopt, kDot).error,
            "bookmark file line 1: \"x\" in column 2 is not a number");
  EXPECT_EQ(VideoData::Create("Q,1,t,a,b,1", std::nullopt, kDot).error, "point-of-interest file is missing");
  EXPECT_FALSE(VideoData::Create("Q,1,t,a,b,1", "p_1_2_3_4_?", kDot).value.has_value());
}

TEST(VideoDataCreate, NewDataHasNothing) {
  VideoData data;
  EXPECT_TRUE(data.getBookMarks().empty());
  EXPECT_TRUE(data.getpois().empty());
  // The file texts are optional, so data that was never loaded can be told apart from data loaded
  // from an empty text.
  EXPECT_FALSE(data.getBookmarksFile().has_value());
  EXPECT_FALSE(data.getPoisBookFile().has_value());
}

}  // namespace
}  // namespace aed
