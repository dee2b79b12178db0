#include "ui/make_link.h"

#include <regex>

namespace aed {

namespace {

const std::regex& WebAddress() {
  // In the host class ".-:" is a range (full stop to colon: dot, slash,
  // digits, colon), so a hyphen in the host ends the address.
  static const std::regex pattern("((http://|https://|www\\.)([A-Z0-9.-:]{1,})\\.[0-9A-Z?;~&#=\\-_\\./]{2,})",
                                  std::regex::ECMAScript | std::regex::icase);
  return pattern;
}

void EraseAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

std::string LinkMarkup(const std::string& address, const std::string& color) {
  std::string shown = address;
  EraseAll(shown, "http://");
  EraseAll(shown, "https://");
  return "<link=" + address + "><color=" + color + ">" + shown + "</color></link>";
}

}  // namespace

// Each match is replaced where it was found. Replacing every occurrence of
// the address text instead would wrap an address a second time when it comes
// twice, or when it is the tail of a longer one, and break the mark-up.
std::string MakeLink(const std::string& txt, const std::string& color) {
  std::string out;
  auto copiedTo = txt.cbegin();
  for (auto it = std::sregex_iterator(txt.begin(), txt.end(), WebAddress()); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out.append(copiedTo, m[0].first);
    out += LinkMarkup(m.str(), color);
    copiedTo = m[0].second;
  }
  out.append(copiedTo, txt.cend());
  return out;
}

}  // namespace aed
