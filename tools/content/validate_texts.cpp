/*
 * Checks the two text files of an entry, bookmarks and points of interest, using the application's
 * own parsers. Each check works in two passes: CheckRows reports skipped rows and tries the whole
 * file, and only if that reads does the second pass parse line by line to judge the values.
 * Parsing single lines is what links each value to its line number. Problems are appended to the
 * caller's list.
 */
#include <algorithm>
#include <charconv>

#include "content/number_culture.h"
#include "content/text_rows.h"
#include "content/video_data.h"
#include "engine/files.h"
#include "validate.h"

namespace tool {
namespace {

constexpr std::size_t kColumns = 6;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text as the application takes it from the store.
std::optional<std::string> ReadContentText(const std::string& path, Problems* problems) {
  std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) {
    problems->push_back({path, 0, "cannot be read"});
    return std::nullopt;
  }
  // Left in place, the mark would become part of the first row's first field.
  if (text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return text;
}

// Shortest form that reads back: POI times are floats, bookmark times doubles.
template <typename Number>
std::string Seconds(Number value) {
  // The value keeps its own type: 12.3 held as a float prints "12.3 s", but turned into a double
  // first it would show a long tail of digits.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) + " s" : "? s";
}

// Rows the readers pass over; true when the whole file reads (else the
// reader's error is reported at its line).
template <typename Parse>
bool CheckRows(const std::string& path, std::string_view text, char separator, Parse parse, Problems* problems) {
  // Skipped rows are reported but do not make the result false; only a failure of the whole file
  // does, and the callers then stop.
  for (const aed::TextLine& line : aed::SplitLines(text))
    if (auto why = aed::WhyNotARecord(aed::SplitFields(line.text, separator, kColumns)))
      problems->push_back({path, line.number, "row skipped by the application: " + *why});
  auto whole = parse(text);
  if (!whole) problems->push_back({path, whole.line, whole.error + "; the application refuses the whole file"});
  return static_cast<bool>(whole);
}

// Reports once per key and catalogue, so a key absent from two catalogues gives two problems.
void CheckKeys(const std::string& path, int line, const aed::Bookmark& b, const std::vector<Catalogue>& catalogues,
               Problems* problems) {
  for (const std::string* key : {&b.Text, &b.Answer1, &b.Answer2})
    for (const Catalogue& c : catalogues)
      if (!c.keys.contains(*key))
        problems->push_back(
            {path, line, "key " + *key + " is missing from the " + c.language + " catalogue " + c.path});
}

struct Window {
  float start, end;
  int line;
};

// Takes a copy, since sorting would disturb the caller's order. The stable sort keeps file order
// among equal starts. Comparing with the window that reaches furthest, not just the previous one,
// matters: after 0 to 10 and 2 to 3, a window 5 to 6 clears its neighbour but still overlaps the
// first.
void CheckOverlaps(const std::string& path, std::vector<Window> windows, Problems* problems) {
  std::stable_sort(windows.begin(), windows.end(), [](const Window& a, const Window& b) { return a.start < b.start; });
  const Window* reaching = nullptr;  // the window ending last among those before
  for (const Window& w : windows) {
    // Windows that only touch, such as 0 to 5 and 5 to 8, do not overlap.
    if (reaching && w.start < reaching->end)
      problems->push_back({path, w.line,
                           "window " + Seconds(w.start) + " to " + Seconds(w.end) + " overlaps the one on line " +
                               std::to_string(reaching->line) + " (" + Seconds(reaching->start) + " to " +
                               Seconds(reaching->end) + ")"});
    if (!reaching || w.end > reaching->end) reaching = &w;
  }
}

}  // namespace

void CheckBookmarkFile(const std::string& path, std::optional<double> videoSeconds,
                       const std::vector<Catalogue>& catalogues, Problems* problems) {
  const std::optional<std::string> text = ReadContentText(path, problems);
  if (!text) return;
  auto parse = [](std::string_view t) { return aed::VideoData::CreateBookMarks(t); };
  if (!CheckRows(path, *text, ',', parse, problems)) return;
  std::optional<aed::Bookmark> previous;
  int previousLine = 0;
  for (const aed::TextLine& line : aed::SplitLines(*text)) {
    auto row = parse(line.text);
    // Rows without a record were already reported by CheckRows.
    if (!row || row.value->empty()) continue;
    const aed::Bookmark& b = row.value->front();
    CheckKeys(path, line.number, b, catalogues, problems);
    // A time equal to the video's length is accepted; with the length unknown only negative times
    // are caught.
    if (b.TimePosition < 0 || (videoSeconds && b.TimePosition > *videoSeconds))
      problems->push_back({path, line.number,
                           "due at " + Seconds(b.TimePosition) + ", outside the video (0 to " +
                               (videoSeconds ? Seconds(*videoSeconds) : "?") + ")"});
    // Compared with the row just above, not the latest time so far: for 10, 30, 20, 25 only 20 is
    // reported. Equal times pass.
    if (previous && b.TimePosition < previous->TimePosition)
      problems->push_back({path, line.number,
                           "due at " + Seconds(b.TimePosition) + ", before the question on line " +
                               std::to_string(previousLine) + " (" + Seconds(previous->TimePosition) +
                               "); the application asks in time order"});
    // Copied, because b refers into a row that ends with this turn of the loop.
    previous = b;
    previousLine = line.number;
  }
}

void CheckPoiFile(const std::string& path, std::optional<double> videoSeconds, Problems* problems) {
  const std::optional<std::string> text = ReadContentText(path, problems);
  if (!text) return;
  // Taken once, so that both passes read numbers by the same culture.
  const aed::NumberCulture culture = aed::NumberCulture::Current();
  auto parse = [&](std::string_view t) { return aed::VideoData::CreatePoisBook(t, culture); };
  if (!CheckRows(path, *text, '_', parse, problems)) return;
  std::vector<Window> windows;
  for (const aed::TextLine& line : aed::SplitLines(*text)) {
    auto row = parse(line.text);
    if (!row || row.value->empty()) continue;
    const aed::PointOfInterest& p = row.value->front();
    const std::string span = Seconds(p.startingTime) + " to " + Seconds(p.endTime);
    // An empty window is left out of the overlap check, while one outside the video still takes
    // part.
    if (p.endTime <= p.startingTime) {
      problems->push_back({path, line.number, "window " + span + " is empty; the target never shows"});
      continue;
    }
    if (p.startingTime < 0 || (videoSeconds && p.endTime > *videoSeconds))
      problems->push_back(
          {path, line.number,
           "window " + span + " lies outside the video (0 to " + (videoSeconds ? Seconds(*videoSeconds) : "?") + ")"});
    windows.push_back({p.startingTime, p.endTime, line.number});
  }
  CheckOverlaps(path, std::move(windows), problems);
}

}  // namespace tool
