// Covers src/engine/json.cpp.
#include "engine/json.h"

#include <gtest/gtest.h>

namespace {

// Checks the JSON value type, its writer and its parser against each other. Documents are built
// with Set and Push or parsed from text, then compared as written text, as values, or by the
// message the parser leaves on refusal. Writing keeps the order in which members were added, while
// comparing two objects ignores it, so the text checks are the stricter ones.
TEST(JsonTest, WritesMembersInTheOrderAddedAndWholeNumbersWithoutAFraction) {
  eng::Json doc;
  doc.Set("id", "a");
  doc.Set("score", eng::Json::Object()).Set("raw", 3);
  doc.Set("scaled", 0.75);
  doc.Set("list", eng::Json::Array()).Push(true);
  doc.Set("id", "b");  // replaces, keeps its place
  EXPECT_EQ(eng::WriteJson(doc), R"({"id":"b","score":{"raw":3},"scaled":0.75,"list":[true]})");
}

TEST(JsonTest, ReadsBackWhatItWrites) {
  const std::string text = R"({"a":[1,-2,3.5,null,"x\ny\u00e8"],"b":{"c":false},"d":9007199254740993})";
  std::optional<eng::Json> doc = eng::ParseJson(text);
  ASSERT_TRUE(doc);
  EXPECT_EQ(eng::WriteJson(*doc), R"({"a":[1,-2,3.5,null,"x\nyè"],"b":{"c":false},"d":9007199254740993})");
  EXPECT_EQ(doc->Get({"b", "c"})->AsBool(true), false);
  EXPECT_EQ(doc->Find("d")->AsInteger(), 9007199254740993LL);
  EXPECT_EQ(doc->Find("a")->Items()[2].AsNumber(), 3.5);
  EXPECT_FALSE(doc->Find("a")->Items()[2].IsInteger());
  EXPECT_EQ(doc->Get({"b", "missing"}), nullptr);
}

TEST(JsonTest, ObjectsCompareWithoutRegardToMemberOrder) {
  EXPECT_EQ(*eng::ParseJson(R"({"a":1,"b":[1,2]})"), *eng::ParseJson(R"({"b":[1,2],"a":1})"));
  EXPECT_FALSE(*eng::ParseJson(R"({"a":1})") == *eng::ParseJson(R"({"a":1.5})"));
  EXPECT_FALSE(*eng::ParseJson(R"([1,2])") == *eng::ParseJson(R"([2,1])"));
}

struct BadJson {
  std::string text;
  const char* why;
};

TEST(JsonTest, RefusesMalformedAndTooDeepDocumentsSayingWhy) {
  const BadJson cases[] = {
      {"", "syntax error"},
      {"{\"a\":", "syntax error"},
      {"[1,]", "syntax error"},
      {"{\"a\":1} x", "syntax error"},
      {std::string(100000, '['), "nested deeper than 64 levels"},
      {std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels"},
  };
  for (const BadJson& c : cases) {
    std::string error;
    EXPECT_FALSE(eng::ParseJson(c.text, &error)) << c.text.substr(0, 20);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // Brackets inside texts are not nesting.
  EXPECT_TRUE(eng::ParseJson("[\"" + std::string(1000, '[') + "\"]"));
  // Exactly 64 levels still parse; the case with 65 balanced brackets above is the first depth
  // refused.
  EXPECT_TRUE(eng::ParseJson(std::string(64, '[') + std::string(64, ']')));
}

TEST(JsonTest, InvalidUtf8InATextIsReplacedNotThrown) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  eng::Json doc = std::string(
      "a\xff"
      "b");
  EXPECT_EQ(eng::WriteJson(doc),
            "\"a\xEF\xBF\xBD"
            "b\"");
  // 1.0 / 0.0 is infinity, which JSON has no notation for, so it is written as null.
  EXPECT_EQ(eng::WriteJson(eng::Json(1.0 / 0.0)), "null");
}

}  // namespace
