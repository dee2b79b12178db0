// Rich text and links: any text, with its web addresses made links or not,
// parses and lays out; the links found are the identifiers the mark-up gave,
// and a point finds a link or none.
#include <fuzzer/FuzzedDataProvider.h>

#include "engine/rich_text.h"
#include "fuzz_support.h"
#include "ui/make_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  eng::TextFormat format;
  format.boxWidth = in.ConsumeFloatingPointInRange<float>(-10, 2000);
  format.fontSize = in.ConsumeFloatingPointInRange<float>(1, 80);
  format.wrap = in.ConsumeBool();
  const float x = in.ConsumeFloatingPoint<float>();
  const float y = in.ConsumeFloatingPoint<float>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string linked = aed::MakeLink(text, "#12AD69");
  FUZZ_CHECK(linked.size() >= text.size());
  const eng::FixedAdvanceMeasurer measurer;
  for (const std::string* markup : {&text, &linked}) {
    const eng::RichText rich = eng::ParseRichText(*markup, eng::Color{0, 0, 0, 1});
    FUZZ_CHECK(rich.PlainText().size() <= markup->size());
    for (const eng::TextSpan& span : rich.spans) FUZZ_CHECK(span.style.link < int(rich.links.size()));
    const eng::TextLayout layout = eng::LayOutText(rich, format, measurer);
    for (const eng::TextPiece& piece : layout.pieces) {
      FUZZ_CHECK(piece.span >= 0 && size_t(piece.span) < rich.spans.size());
      FUZZ_CHECK(piece.begin <= piece.end && piece.end <= rich.spans[piece.span].text.size());
      FUZZ_CHECK(piece.line >= 0 && size_t(piece.line) < layout.lines.size());
    }
    const int link = eng::LinkAt(rich, layout, {x, y});
    FUZZ_CHECK(link >= -1 && link < int(rich.links.size()));
  }
  return 0;
}
