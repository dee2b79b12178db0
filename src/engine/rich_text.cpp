/*
 * Turns marked-up text into styled spans, then breaks the spans into positioned pieces on lines.
 * MarkupParser walks the markup once and starts a new span wherever the style changes. LineBreaker
 * gathers words and spaces, measures them through a TextMeasurer, wraps them at the box width and
 * aligns the lines at the end. Pieces refer to their text by span index and byte offsets, so a
 * layout is of use only together with the RichText it was made from; LinkAt relies on this to find
 * the link under a point.
 */
#include "engine/rich_text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace eng {

namespace {

// Must cover every field that Current fills in, or text of different styles would be merged into
// one span. Links compare by index, so two neighbouring links to the same target stay apart.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.color == b.color && a.underline == b.underline && a.bold == b.bold && a.italic == b.italic &&
         a.link == b.link;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for the negative values that bytes of UTF-8 text have
  // where char is signed.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Trims outside the quotes only, so white space inside them is kept. The size check stops a lone
// quote from being taken for a pair.
std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
  // All digits are checked before the size is looked at, so `channel` never meets the -1 of
  // HexDigit.
  for (char c : hex)
    if (HexDigit(c) < 0) return std::nullopt;
  auto channel = [&](size_t i, size_t width) {
    // A single digit stands for itself doubled: 8 gives 8 * 17 = 136, which is 0x88, and f gives
    // 255.
    int v = width == 1 ? HexDigit(hex[i]) * 17 : HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]);
    return float(v) / 255.0f;
  };
  // With 3 or 6 digits the colour is opaque; with 4 or 8 the last channel is the alpha.
  switch (hex.size()) {
    case 3: return Color{channel(0, 1), channel(1, 1), channel(2, 1), 1};
    case 4: return Color{channel(0, 1), channel(1, 1), channel(2, 1), channel(3, 1)};
    case 6: return Color{channel(0, 2), channel(2, 2), channel(4, 2), 1};
    case 8: return Color{channel(0, 2), channel(2, 2), channel(4, 2), channel(6, 2)};
    default: return std::nullopt;
  }
}

std::optional<Color> ParseColorValue(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1));
  struct Named {
    const char* name;
    Color color;
  };
  static const Named kNamed[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},
      {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  std::string lower = Lower(value);
  for (const Named& n : kNamed)
    if (lower == n.name) return n.color;
  return std::nullopt;
}

// Colours nest as a stack; underline, bold and italic nest as depth counters; of links only the
// latest is in force. Good for one Parse, which moves the result out.
class MarkupParser {
 public:
  // The base colour stays at the bottom of the stack, so Current can read the top without a check.
  explicit MarkupParser(Color base) { colors_.push_back(base); }

  // One pass: a '<' that opens no tag is text, and the search for the tag's
  // end is kept for the next '<', so runs of '<' stay linear.
  RichText Parse(std::string_view markup) {
    size_t i = 0;
    size_t gt = 0;  // the first '>' after the last search start (npos: none left)
    while (i < markup.size()) {
      size_t lt = markup.find('<', i);
      if (lt == std::string_view::npos) {
        Append(markup.substr(i));
        break;
      }
      Append(markup.substr(i, lt - i));
      // Searches again only when the known '>' lies behind. In "1<2 <b>x" the first '<' finds the
      // '>' at 6 and is then shown as text; the '<' at 4 uses the same '>' and opens the bold tag.
      if (gt != std::string_view::npos && gt <= lt) gt = markup.find('>', lt + 1);
      if (gt != std::string_view::npos && ApplyTag(markup, lt + 1, gt)) {
        i = gt + 1;
      } else {
        Append("<");
        i = lt + 1;
      }
    }
    return std::move(out_);
  }

 private:
  TextStyle Current() const {
    TextStyle s;
    s.color = colors_.back();
    s.underline = underline_ > 0;
    s.bold = bold_ > 0;
    s.italic = italic_ > 0;
    s.link = link_;
    return s;
  }

  void Append(std::string_view text) {
    // A pair of tags with nothing between them leaves no span behind.
    if (text.empty()) return;
    TextStyle style = Current();
    // Neighbouring text of one style is joined, so a '<' shown as text does not split its span.
    if (out_.spans.empty() || !SameStyle(out_.spans.back().style, style)) out_.spans.push_back({{}, style});
    out_.spans.back().text.append(text);
  }

  static bool Close(int& depth) {
    if (depth > 0) --depth;
    return true;  // an unmatched closing tag is dropped, not shown
  }

  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  static bool InName(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '/'; }

  // The tag between `begin` and `end` (the '>'). A tag name is letters and
  // '/' with white space around; its scan stops at the first other character,
  // so no text is read again for the '<' after a tag that is not one.
  bool ApplyTag(std::string_view markup, size_t begin, size_t end) {
    size_t at = begin;
    while (at < end && IsSpace(markup[at])) ++at;
    const size_t nameBegin = at;
    while (at < end && InName(markup[at])) ++at;
    const std::string name = Lower(markup.substr(nameBegin, at - nameBegin));
    while (at < end && IsSpace(markup[at])) ++at;
    // Only a name stands before the '>'. An empty name, as in "<>", is unknown to ApplyNameTag and
    // so is shown as text.
    if (at == end) return ApplyNameTag(name);
    if (markup[at] != '=') return false;
    const std::string_view value = markup.substr(at + 1, end - at - 1);
    if (name == "color") {
      // No colour value holds a '<'; stopping there keeps this scan short too.
      if (value.find('<') != std::string_view::npos) return false;
      std::optional<Color> c = ParseColorValue(value);
      if (!c) return false;
      colors_.push_back(*c);
      return true;
    }
    if (name == "link") {
      out_.links.emplace_back(Unquote(value));
      // The style holds an index into `links`. A link opened inside another replaces it, and the
      // closing tag ends both, as no outer link is remembered.
      link_ = int(out_.links.size()) - 1;
      return true;
    }
    return false;
  }

  bool ApplyNameTag(const std::string& name) {
    if (name == "/color") {
      // An unmatched closing tag must not remove the base colour.
      if (colors_.size() > 1) colors_.pop_back();
      return true;
    }
    if (name == "/link") {
      link_ = -1;
      return true;
    }
    if (name == "u") return ++underline_, true;
    if (name == "b") return ++bold_, true;
    if (name == "i") return ++italic_, true;
    if (name == "/u") return Close(underline_);
    if (name == "/b") return Close(bold_);
    if (name == "/i") return Close(italic_);
    if (name == "br" || name == "br/") {
      Append("\n");
      return true;
    }
    // Tells Parse to show the '<' as text; what follows it is then read as ordinary markup.
    return false;
  }

  RichText out_;
  std::vector<Color> colors_;
  int underline_ = 0, bold_ = 0, italic_ = 0;
  int link_ = -1;
};

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Needs i < s.size(). Steps over the byte at i and its continuation bytes, so a two-byte character
// is never cut in half.
size_t NextCodePoint(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && IsContinuationByte(s[i])) ++i;
  return i;
}

enum class AtomKind { Word, Space, Newline };

// Judges one byte. Every byte of a multi-byte character counts as Word, so runs end only between
// characters, and a no-break space does not allow a break.
AtomKind KindOf(char c) {
  if (c == '\n') return AtomKind::Newline;
  if (c == ' ' || c == '\t' || c == '\r') return AtomKind::Space;
  return AtomKind::Word;
}

// A run of one kind inside one span, as the byte range [begin, end) of that span's text.
struct Atom {
  int span;
  uint32_t begin, end;
  float width;
};

// Breaks lines greedily: a word is held back until its end is known, then placed on the current
// line or the next. Keeps references to its arguments, which must outlive it, and serves one Run.
class LineBreaker {
 public:
  LineBreaker(const RichText& text, const TextFormat& format, const TextMeasurer& measurer)
      : text_(text), format_(format), measurer_(measurer), wrapping_(format.wrap && format.boxWidth > 0) {}

  TextLayout Run() {
    bool any = false;
    for (size_t s = 0; s < text_.spans.size(); ++s) {
      std::string_view t = text_.spans[s].text;
      size_t i = 0;
      while (i < t.size()) {
        any = true;
        AtomKind kind = KindOf(t[i]);
        size_t j = i + 1;
        if (kind != AtomKind::Newline)
          while (j < t.size() && KindOf(t[j]) == kind) ++j;
        Atom atom{int(s), uint32_t(i), uint32_t(j), 0};
        if (kind == AtomKind::Newline) {
          // Spaces after the last word are dropped before a line break, so they do not shift
          // centred or right-aligned text.
          FlushWord();
          pendingSpaces_.clear();
          NewLine();
        } else {
          atom.width = Measure(atom);
          if (kind == AtomKind::Space) {
            // The finished word goes out before the new spaces are stored, because FlushWord
            // places the pending spaces in front of the word.
            FlushWord();
            pendingSpaces_.push_back(atom);
          } else {
            // A word may consist of several atoms. In "<b>he</b>llo" the two parts come from
            // different spans but are moved to the next line together.
            word_.push_back(atom);
          }
        }
        i = j;
      }
    }
    // Without text there are no lines at all, whereas a text that ends in a newline gets an empty
    // last line.
    if (!any) return std::move(out_);
    FlushWord();
    CloseLine();
    Finish();
    return std::move(out_);
  }

 private:
  float Measure(const Atom& a) const {
    const TextSpan& span = text_.spans[a.span];
    return measurer_.Width(std::string_view(span.text).substr(a.begin, a.end - a.begin), format_.fontSize,
                           span.style.bold, span.style.italic);
  }

  void EnsureLine() {
    if (out_.lines.empty()) out_.lines.push_back({});
  }

  void CloseLine() {
    EnsureLine();
    out_.lines.back().width = x_;
  }

  void NewLine() {
    CloseLine();
    out_.lines.push_back({});
    x_ = 0;
  }

  void Place(int span, uint32_t begin, uint32_t end, float width) {
    EnsureLine();
    int line = int(out_.lines.size()) - 1;
    if (!out_.pieces.empty()) {
      TextPiece& last = out_.pieces.back();
      // Extends the last piece when the new text follows it directly in the same span and line, so
      // a word broken by characters still gives one piece per line.
      if (last.line == line && last.span == span && last.end == begin) {
        last.end = end;
        last.width += width;
        x_ += width;
        return;
      }
    }
    out_.pieces.push_back({span, begin, end, line, x_, width});
    x_ += width;
  }

  void PlaceBroken(const Atom& a) {
    std::string_view t = std::string_view(text_.spans[a.span].text);
    const TextStyle& style = text_.spans[a.span].style;
    for (size_t i = a.begin; i < a.end;) {
      size_t j = NextCodePoint(t, i);
      float w = measurer_.Width(t.substr(i, j - i), format_.fontSize, style.bold, style.italic);
      // With x_ at 0 the character is placed even when wider than the box; otherwise the loop
      // would only add empty lines. With characters 10 wide and a box of 25, "abcde" becomes "ab",
      // "cd" and "e".
      if (x_ > 0 && x_ + w > format_.boxWidth) NewLine();
      Place(a.span, uint32_t(i), uint32_t(j), w);
      i = j;
    }
  }

  void FlushWord() {
    if (word_.empty()) return;
    float wordWidth = 0;
    for (const Atom& a : word_) wordWidth += a.width;
    float spaceWidth = 0;
    for (const Atom& a : pendingSpaces_) spaceWidth += a.width;

    // The spaces count towards the fit but vanish at the break. In a box of 50, "aaa bbb" with
    // characters 10 wide needs 30 + 10 + 30 = 70, so "bbb" starts the next line at 0.
    if (wrapping_ && x_ > 0 && x_ + spaceWidth + wordWidth > format_.boxWidth) {
      NewLine();
    } else {
      // Spaces at the start of the text or after a newline are kept as an indent, since x_ is 0
      // there.
      for (const Atom& a : pendingSpaces_) Place(a.span, a.begin, a.end, a.width);
    }
    pendingSpaces_.clear();

    // Tested after the break above, with the new x_: only a word that does not fit on its fresh
    // line either is broken between characters.
    bool tooLong = wrapping_ && x_ + wordWidth > format_.boxWidth;
    for (const Atom& a : word_) {
      if (tooLong)
        PlaceBroken(a);
      else
        Place(a.span, a.begin, a.end, a.width);
    }
    word_.clear();
  }

  void Finish() {
    float lineHeight = measurer_.LineHeight(format_.fontSize);
    float widest = 0;
    for (size_t i = 0; i < out_.lines.size(); ++i) {
      out_.lines[i].y = float(i) * lineHeight;
      out_.lines[i].height = lineHeight;
      widest = std::max(widest, out_.lines[i].width);
    }
    // A given box width is reported even when the lines are narrower or, without wrapping, wider.
    out_.width = format_.boxWidth > 0 ? format_.boxWidth : widest;
    out_.height = float(out_.lines.size()) * lineHeight;
    float f = format_.align == RichTextLabel::Align::Left     ? 0.0f
              : format_.align == RichTextLabel::Align::Center ? 0.5f
                                                              : 1.0f;
    // Can run only now, when the line widths are final. In a box of 100 a line of 60 moves by 20
    // when centred and by 40 when right-aligned; an unwrapped line of 120 moves by -10 when
    // centred and overhangs both sides equally.
    for (TextPiece& p : out_.pieces) p.x += (out_.width - out_.lines[p.line].width) * f;
  }

  const RichText& text_;
  const TextFormat& format_;
  const TextMeasurer& measurer_;
  const bool wrapping_;
  TextLayout out_;
  std::vector<Atom> word_;
  std::vector<Atom> pendingSpaces_;
  float x_ = 0;
};

FixedAdvanceMeasurer g_fixedMeasurer;
// Not owned: a measurer set here must live until it is replaced. Null selects the fixed one.
const TextMeasurer* g_activeMeasurer = nullptr;

}  // namespace

std::string RichText::PlainText() const {
  std::string out;
  for (const TextSpan& s : spans) out += s.text;
  return out;
}

RichText ParseRichText(std::string_view markup, Color baseColor) { return MarkupParser(baseColor).Parse(markup); }

float FixedAdvanceMeasurer::Width(std::string_view utf8, float fontSize, bool, bool) const {
  size_t codePoints = 0;
  for (char c : utf8)
    if (!IsContinuationByte(c)) ++codePoints;
  // Each code point is half the font size wide, whatever the style: three characters at size 20
  // measure 30.
  return float(codePoints) * fontSize * 0.5f;
}

const TextMeasurer& ActiveTextMeasurer() { return g_activeMeasurer ? *g_activeMeasurer : g_fixedMeasurer; }
void SetActiveTextMeasurer(const TextMeasurer* measurer) { g_activeMeasurer = measurer; }

TextLayout LayOutText(const RichText& text, const TextFormat& format, const TextMeasurer& measurer) {
  return LineBreaker(text, format, measurer).Run();
}

// `layout` must come from this same `text`. Edges count as inside, and on an edge shared by two
// links the earlier piece wins. Spaces placed within a link belong to it, so the gaps between its
// words answer too.
int LinkAt(const RichText& text, const TextLayout& layout, Vec2 p) {
  for (const TextPiece& piece : layout.pieces) {
    int link = text.spans[piece.span].style.link;
    if (link < 0) continue;
    const TextLine& line = layout.lines[piece.line];
    if (p.x >= piece.x && p.x <= piece.x + piece.width && p.y >= line.y && p.y <= line.y + line.height) return link;
  }
  return -1;
}

}  // namespace eng
