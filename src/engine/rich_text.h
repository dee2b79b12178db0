#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui.h"

namespace eng {

// How a run of text looks. `link` indexes RichText::links (-1: not a link).
struct TextStyle {
  Color color;
  bool underline = false;
  bool bold = false;
  bool italic = false;
  int link = -1;
};

// A run of text in one style. Line breaks stay in the text as '\n'.
struct TextSpan {
  std::string text;
  TextStyle style;
};

// Markup turned into styled runs. Recognised tags (names in any case):
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> ... </color>  (value may be quoted)
//   <u> </u>   <b> </b>   <i> </i>   <br>
//   <link="ID"> ... </link>  or  <link=ID> ... </link>
// A closing tag without its opening one is dropped; anything else that looks
// like a tag but is not one of these stays in the text as written.
struct RichText {
  std::vector<TextSpan> spans;
  std::vector<std::string> links;

  std::string PlainText() const;
};

RichText ParseRichText(std::string_view markup, Color baseColor);

// Measures text for layout. Sizes are in the units the caller lays out in
// (canvas units on a canvas); fontSize is in the same units.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Advance width of one line of text (no line breaks).
  virtual float Width(std::string_view utf8, float fontSize, bool bold, bool italic) const = 0;
  virtual float LineHeight(float fontSize) const = 0;
};

// Every code point advances half the font size; lines are 1.2 font sizes.
// Used where no font is loaded (headless runs, tests).
class FixedAdvanceMeasurer : public TextMeasurer {
 public:
  float Width(std::string_view utf8, float fontSize, bool bold, bool italic) const override;
  float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
};

// The measurer layout uses: the window installs its font measurer; without
// one, a FixedAdvanceMeasurer. The installed object must outlive its use.
const TextMeasurer& ActiveTextMeasurer();
void SetActiveTextMeasurer(const TextMeasurer* measurer);

struct TextFormat {
  float fontSize = 40;
  float boxWidth = 0;  // lines are aligned in this width; <= 0: the widest line
  bool wrap = true;    // wrap at boxWidth (when it is > 0)
  RichTextLabel::Align align = RichTextLabel::Align::Center;
};

// One placed run: bytes [begin, end) of span `span`, at x on line `line`.
struct TextPiece {
  int span = 0;
  uint32_t begin = 0, end = 0;
  int line = 0;
  float x = 0, width = 0;
};

struct TextLine {
  float y = 0;  // top of the line, from the top of the block
  float width = 0;
  float height = 0;
};

// Laid-out text, origin at the top left of the block, y growing down.
struct TextLayout {
  std::vector<TextPiece> pieces;
  std::vector<TextLine> lines;
  float width = 0;  // boxWidth, or the widest line without one
  float height = 0;

  std::string_view PieceText(const RichText& text, const TextPiece& piece) const {
    return std::string_view(text.spans[piece.span].text).substr(piece.begin, piece.end - piece.begin);
  }
};

// Greedy word wrap: words move to the next line when they do not fit; a word
// longer than a whole line is broken between code points. Spaces at a wrap
// are dropped; '\n' always starts a new line.
TextLayout LayOutText(const RichText& text, const TextFormat& format, const TextMeasurer& measurer);

// Index into text.links of the link drawn under point p (block coordinates),
// or -1.
int LinkAt(const RichText& text, const TextLayout& layout, Vec2 p);

}  // namespace eng
