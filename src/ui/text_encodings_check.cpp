/*
 * Joins two catalogue texts, encodes the result once, and reads those same bytes back under each
 * decoder. Each label gets one result beside the unencoded text, so any loss shows by comparison.
 */
#include "ui/text_encodings_check.h"

#include <string>

#include "catalog/catalog_manager.h"
#include "engine/log.h"
#include "ui/text_encodings.h"

namespace aed {

void TextEncodingsCheck::Awake() {
  const std::string joined =
      CatalogManager::gs("P_POPUP_EXITVIDEO_DESCRIPTION", "it") + kSeparator + CatalogManager::gs("TEXTSTRING", "it");
  const std::string bytes = EncodeDefault(joined);
  const std::string lines[kLabelsNeeded] = {
      "base : " + joined,
      "UTF8 : " + DecodeAsUtf8(bytes),
      "UTF32 : " + DecodeAsUtf32(bytes),
      "ASCII : " + DecodeAsAscii(bytes),
      "UTF7 : " + DecodeAsUtf7(bytes),
      "UNICODE : " + DecodeAsUtf16(bytes),
      "DEFAULT : " + DecodeDefault(bytes),
  };
  // Fewer labels than lines: fill those there are and say so.
  if (texts.size() < static_cast<size_t>(kLabelsNeeded))
    eng::Log::Error("testTextEncodings on " + name() + " needs " + std::to_string(kLabelsNeeded) + " labels, has " +
                    std::to_string(texts.size()));
  // Both bounds matter: labels beyond the seventh keep their text, and with too few labels the
  // last lines are dropped. An empty reference loses only its own line.
  for (size_t k = 0; k < texts.size() && k < static_cast<size_t>(kLabelsNeeded); ++k)
    if (eng::RichTextLabel* label = texts[k].get()) label->text = lines[k];
}

}  // namespace aed
