// Covers src/ui/text_encodings.cpp, src/ui/text_encodings_check.cpp.
#include "ui/text_encodings.h"

#include <string>
#include <vector>

#include "behaviours_fixture.h"
#include "catalog/catalog_manager.h"
#include "engine/ui.h"
#include "ui/text_encodings_check.h"

namespace aed::behaviours {
namespace {

// Decodes the same kind of bytes under several encodings and checks the text that comes out as
// UTF-8. A table drives each decoder directly, with broken input next to good input. The second
// half runs the TextEncodingsCheck component, which writes one catalogue text per label, each
// label under another encoding, and reports when it has too few labels.
struct DecodeCase {
  const char* name;
  std::string (*decode)(std::string_view);
  std::string bytes;
  std::string text;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ReadsTheBytesUnderItsEncoding) {
  EXPECT_EQ(GetParam().decode(GetParam().bytes), GetParam().text) << GetParam().name;
}

// Bytes that form no character become U+FFFD, or "?" for ASCII. UTF-16 and UTF-32 are read with
// the low byte first: "ab" gives U+6261, and the "c" left over gives U+FFFD. Texts with zero bytes
// need the explicit length, as a plain literal would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeTest,
    ::testing::Values(DecodeCase{"utf8", DecodeAsUtf8, "caff\xC3\xA8", "caff\xC3\xA8"},
                      DecodeCase{"utf8 broken", DecodeAsUtf8, "a\xC3z\xFF", "a\xEF\xBF\xBDz\xEF\xBF\xBD"},
                      DecodeCase{"utf8 overlong", DecodeAsUtf8, "\xC0\xAF", "\xEF\xBF\xBD"},
                      DecodeCase{"ascii", DecodeAsAscii, "caff\xC3\xA8", "caff??"},
                      DecodeCase{"utf16", DecodeAsUtf16, std::string("a\0\xE8\0", 4), "a\xC3\xA8"},
                      DecodeCase{"utf16 odd", DecodeAsUtf16,
                                 "ab"
                                 "c",
                                 "\xE6\x89\xA1\xEF\xBF\xBD"},
                      DecodeCase{"utf16 pair", DecodeAsUtf16, std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
                      DecodeCase{"utf16 lone", DecodeAsUtf16, "\x3D\xD8", "\xEF\xBF\xBD"},
                      DecodeCase{"utf32", DecodeAsUtf32, std::string("\xE8\0\0\0x", 5), "\xC3\xA8\xEF\xBF\xBD"},
                      DecodeCase{"utf32 too big", DecodeAsUtf32, "abcd", "\xEF\xBF\xBD"},
                      DecodeCase{"utf7", DecodeAsUtf7, "a+AOg-b 1+-1",
                                 "a\xC3\xA8"
                                 "b 1+1"},
                      DecodeCase{"utf7 high byte", DecodeAsUtf7, "\xC3\xA8", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) {
      // A test name may hold only letters, digits and underscores, so "utf8 broken" becomes
      // "utf8_broken".
      std::string n = info.param.name;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

class TextEncodingsTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    // TEXTSTRING stands in the Italian file alone, so "perché" on a label shows which file was
    // read.
    AddCatalogue({{"it",
                   "## it ##\n#!! P_POPUP_EXITVIDEO_DESCRIPTION 1\nIl video si ferma\n"
                   "#!! TEXTSTRING 1\nperché\n"},
                  {"en", "## en ##\n#!! P_POPUP_EXITVIDEO_DESCRIPTION 1\nThe video stops\n"}});
  }

  // Builds the component with the given number of labels and returns them in the order in which it
  // got them.
  std::vector<eng::RichTextLabel*> Check(int count) {
    std::vector<eng::RichTextLabel*> labels;
    Make<TextEncodingsCheck>("encodings", [&](TextEncodingsCheck& t) {
      for (int k = 0; k < count; ++k) {
        labels.push_back(engine.CreateObject("l" + std::to_string(k))->AddComponent<eng::RichTextLabel>());
        t.texts.push_back(labels.back());
      }
    });
    return labels;
  }
};

TEST_F(TextEncodingsTest, WritesTheItalianTextUnderEveryEncoding) {
  // One label more than the seven needed: the last one must stay empty and no error may be logged.
  std::vector<eng::RichTextLabel*> l = Check(8);
  const std::string joined = "Il video si ferma | perch\xC3\xA9";
  EXPECT_EQ(l[0]->text, "base : " + joined);
  EXPECT_EQ(l[1]->text, "UTF8 : " + joined);
  // rfind with position 0 is a test for "starts with". UTF-8 bytes read as UTF-32 or UTF-16 make
  // no readable text, so only the name in front is compared.
  EXPECT_EQ(l[2]->text.rfind("UTF32 : ", 0), 0u);
  // The é is two bytes in UTF-8, and ASCII replaces each of them, hence two question marks.
  EXPECT_EQ(l[3]->text, "ASCII : Il video si ferma | perch??");
  EXPECT_EQ(l[4]->text.rfind("UTF7 : Il video si ferma | perch", 0), 0u);
  EXPECT_EQ(l[5]->text.rfind("UNICODE : ", 0), 0u);
  EXPECT_EQ(l[6]->text, "DEFAULT : " + joined);
  EXPECT_EQ(l[7]->text, "");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "testTextEncodings"));
}

TEST_F(TextEncodingsTest, TooFewLabelsAreFilledAndReported) {
  std::vector<eng::RichTextLabel*> l = Check(2);
  // Too few labels do not stop the work: the second one is still written, and the error names the
  // object with the number needed and the number found.
  EXPECT_EQ(l[1]->text.rfind("UTF8 : ", 0), 0u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "testTextEncodings on encodings needs 7 labels, has 2"));
}

}  // namespace
}  // namespace aed::behaviours
