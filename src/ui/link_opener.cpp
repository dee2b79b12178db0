/*
 * Opens web links held in a rich text label, by tap or by key. Both ways end in Open, which gets a
 * full address from WebAddressOf and passes it to the device, or logs a warning when there is
 * none.
 */
#include "ui/link_opener.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/rich_text.h"
#include "engine/ui.h"

namespace aed {

namespace {

// Only the text is lowered, and only A to Z, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> LinkOpener::WebAddressOf(const std::string& link) {
  if (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://")) return link;
  // The opener takes only full addresses; a bare www. link would be refused.
  if (StartsWithNoCase(link, "www.")) return "https://" + link;
  return std::nullopt;
}

void LinkOpener::OnPointerClick(eng::Vec2 pixel) {
  const eng::RichTextLabel* label = GetComponent<eng::RichTextLabel>();
  if (!label) return;
  std::optional<std::string> link = eng::LinkUnderPoint(*label, pixel.x, pixel.y);
  if (link) Open(*link);
}

bool LinkOpener::PressByKey() {
  const eng::RichTextLabel* label = GetComponent<eng::RichTextLabel>();
  if (!label) return false;
  // Links that are not web addresses are skipped, so a later web link can still be opened; true
  // means one was handed to Open.
  for (const std::string& link : eng::ParseRichText(label->text, label->color).links) {
    if (!WebAddressOf(link)) continue;
    Open(link);
    return true;
  }
  eng::Log::Warn("Link not opened, the text holds no web address");
  return false;
}

void LinkOpener::Open(const std::string& link) {
  // A tap passes on whatever link it hit, so the check has to be here as well as in PressByKey.
  std::optional<std::string> address = WebAddressOf(link);
  if (!address) {
    eng::Log::Warn("Link not opened, not a web address: " + link);
    return;
  }
  eng::Log::Info("Opening link: " + *address);
  engine().device().OpenUrl(*address);
}

}  // namespace aed
