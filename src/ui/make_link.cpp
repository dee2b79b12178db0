#include "ui/make_link.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace aed {

namespace {

// A web address is a scheme ("http://", "https://" or "www.", any case), a
// host of letters, digits and ". / :" (a hyphen ends it), then a full stop and
// at least two characters of letters, digits and "? ; ~ & # = - _ . /". Both
// parts take as much as they can, so the full stop chosen is the last one in
// the host run that has two such characters after it.
//
// The text is scanned once from each end, so that any length takes linear
// time and no recursion.

bool IsAsciiAlnum(unsigned char c) { return c < 0x80 && std::isalnum(c); }

bool InHost(unsigned char c) { return IsAsciiAlnum(c) || c == '.' || c == '/' || c == ':'; }

bool InTail(unsigned char c) {
  if (IsAsciiAlnum(c)) return true;
  switch (c) {
    case '?':
    case ';':
    case '~':
    case '&':
    case '#':
    case '=':
    case '-':
    case '_':
    case '.':
    case '/': return true;
    default: return false;
  }
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(text[at + k])) != prefix[k]) return false;
  return true;
}

size_t SchemeLength(std::string_view text, size_t at) {
  for (std::string_view scheme : {"http://", "https://", "www."})
    if (StartsWithNoCase(text, at, scheme)) return scheme.size();
  return 0;
}

struct Match {
  size_t begin, end;
};

class AddressScanner {
 public:
  explicit AddressScanner(std::string_view text)
      : text_(text), hostEnd_(text.size() + 1), tailEnd_(text.size() + 1), lastDot_(text.size() + 1) {
    const size_t n = text.size();
    hostEnd_[n] = tailEnd_[n] = n;
    for (size_t i = n; i-- > 0;) {
      const auto c = static_cast<unsigned char>(text[i]);
      hostEnd_[i] = InHost(c) ? hostEnd_[i + 1] : i;
      tailEnd_[i] = InTail(c) ? tailEnd_[i + 1] : i;
    }
    // lastDot_[i]: the last full stop before i with two tail characters after it.
    size_t last = kNone;
    for (size_t i = 0; i < n; ++i) {
      lastDot_[i] = last;
      if (text[i] == '.' && tailEnd_[i + 1] >= i + 3) last = i;
    }
    lastDot_[n] = last;
  }

  std::vector<Match> All() const {
    std::vector<Match> found;
    for (size_t at = 0; at < text_.size();) {
      if (const size_t end = MatchAt(at); end != kNone) {
        found.push_back({at, end});
        at = end;
      } else {
        ++at;
      }
    }
    return found;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  size_t MatchAt(size_t at) const {
    const size_t scheme = SchemeLength(text_, at);
    if (scheme == 0) return kNone;
    const size_t host = at + scheme;
    // The host needs one character before its full stop, and the full stop
    // lies inside the host run.
    const size_t dot = lastDot_[hostEnd_[host]];
    if (dot == kNone || dot < host + 1) return kNone;
    return tailEnd_[dot + 1];
  }

  std::string_view text_;
  std::vector<size_t> hostEnd_, tailEnd_, lastDot_;
};

// One pass that copies around the occurrences, where erasing each in place
// would move the rest of the text once per occurrence.
std::string WithoutAll(std::string_view text, std::string_view what) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t found = text.find(what, at);
    out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    if (found == std::string_view::npos) break;
    at = found + what.size();
  }
  return out;
}

std::string LinkMarkup(const std::string& address, const std::string& color) {
  const std::string shown = WithoutAll(WithoutAll(address, "http://"), "https://");
  return "<link=" + address + "><color=" + color + ">" + shown + "</color></link>";
}

}  // namespace

// Each match is replaced where it was found. Replacing every occurrence of
// the address text instead would wrap an address a second time when it comes
// twice, or when it is the tail of a longer one, and break the mark-up.
std::string MakeLink(const std::string& txt, const std::string& color) {
  std::string out;
  size_t copiedTo = 0;
  for (const Match& m : AddressScanner(txt).All()) {
    out.append(txt, copiedTo, m.begin - copiedTo);
    out += LinkMarkup(txt.substr(m.begin, m.end - m.begin), color);
    copiedTo = m.end;
  }
  out.append(txt, copiedTo, std::string::npos);
  return out;
}

}  // namespace aed
