/*
 * Parses a video's bookmark and point-of-interest texts into lists sorted by time. Both readers
 * take the same path: split into lines, split into fields, pass over rows that WhyNotARecord
 * objects to, convert the numbers, sort. A malformed row is dropped without a message, whereas an
 * unreadable number in a well-formed row ends the parse with its line number. Create runs both
 * readers and keeps the source texts beside the lists.
 */
#include "content/video_data.h"

#include <algorithm>
#include <utility>

#include "content/number_text.h"
#include "content/text_rows.h"

namespace aed {
namespace {

// Both row formats have six columns. The same count is the limit given to SplitFields, so a row
// that is too long shows up as seven pieces.
constexpr std::size_t kColumns = 6;
constexpr std::size_t kQuotedMax = 40;

bool IsRecordRow(const std::vector<std::string_view>& fields) { return !WhyNotARecord(fields); }

// Quotes a field for an error message, cut short so a huge field cannot flood
// the log, with control and non-ASCII bytes masked so none reaches a terminal
// (a damaged file is arbitrary bytes, and the cut may split a UTF-8 sequence).
std::string Quoted(std::string_view field) {
  std::string out = "\"";
  for (const char c : field.substr(0, kQuotedMax)) {
    const auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 || byte >= 0x7f) ? '?' : c;
  }
  if (field.size() > kQuotedMax) out += "...";
  return out + "\"";
}

// The column is counted from 0, like the field index, and the message adds 1: a bad bookmark time
// at index 1 is reported as column 2.
std::string NotANumber(std::string_view file, const TextLine& line, std::size_t column, std::string_view field) {
  return std::string(file) + " line " + std::to_string(line.number) + ": " + Quoted(field) + " in column " +
         std::to_string(column + 1) + " is not a number";
}

constexpr std::string_view kBookmarkFile = "bookmark file";
constexpr std::string_view kPoiFile = "point-of-interest file";

}  // namespace

// The count is tested before the contents, so a long row is reported as long even if a field is
// empty too. The first message gives no exact number because the readers' SplitFields calls stop
// at seven pieces.
std::optional<std::string> WhyNotARecord(const std::vector<std::string_view>& fields) {
  if (fields.size() > kColumns) return "more than " + std::to_string(kColumns) + " fields";
  if (fields.size() < kColumns) return std::to_string(fields.size()) + " fields, not " + std::to_string(kColumns);
  const auto empty = std::find_if(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); });
  if (empty != fields.end()) return "field " + std::to_string(empty - fields.begin() + 1) + " is empty";
  return std::nullopt;
}

ParseResult<std::vector<Bookmark>> VideoData::CreateBookMarks(std::optional<std::string_view> bookmarksFile) {
  using Result = ParseResult<std::vector<Bookmark>>;
  if (!bookmarksFile) return Result::Fail(std::string(kBookmarkFile) + " is missing");
  // The comma already separates fields, so a time written "1,5" would fall into two of them; times
  // therefore use a fixed format, not the caller's culture.
  const NumberCulture invariant = NumberCulture::Invariant();
  std::vector<Bookmark> list;
  for (const TextLine& line : SplitLines(*bookmarksFile)) {
    const auto fields = SplitFields(line.text, ',', kColumns);
    if (!IsRecordRow(fields)) continue;
    Bookmark b;
    b.Name = fields[0];
    const std::optional<double> time = ParseDouble(fields[1], invariant);
    if (!time) return Result::Fail(NotANumber(kBookmarkFile, line, 1, fields[1]), line.number);
    b.TimePosition = *time;
    b.Text = fields[2];
    b.Answer1 = fields[3];
    b.Answer2 = fields[4];
    const std::optional<std::int32_t> answer = ParseInt32(fields[5]);
    if (!answer) return Result::Fail(NotANumber(kBookmarkFile, line, 5, fields[5]), line.number);
    b.Answer = *answer;
    list.push_back(std::move(b));
  }
  // Stable, so that stops due at the same moment keep the authors' order.
  std::stable_sort(list.begin(), list.end(), [](const Bookmark& a, const Bookmark& b) {
    // Compares the sums, so position 10 with offset 5 comes after position 12 with offset 0. The
    // rows carry no TimeOffset; it has the Bookmark default here.
    return a.TimePosition + a.TimeOffset < b.TimePosition + b.TimeOffset;
  });
  return Result::Ok(std::move(list));
}

ParseResult<std::vector<PointOfInterest>> VideoData::CreatePoisBook(std::optional<std::string_view> poisBookFile,
                                                                    const NumberCulture& culture) {
  using Result = ParseResult<std::vector<PointOfInterest>>;
  if (!poisBookFile) return Result::Fail(std::string(kPoiFile) + " is missing");
  std::vector<PointOfInterest> list;
  for (const TextLine& line : SplitLines(*poisBookFile)) {
    // An underscore inside the label makes a seventh field, so such a row is passed over.
    const auto fields = SplitFields(line.text, '_', kColumns);
    if (!IsRecordRow(fields)) continue;
    PointOfInterest p;
    p.type = fields[0];
    // Listed in column order: column 1 fills startingTime and column 3 fills x. Reordering this
    // array would put values in the wrong members without any error.
    float* const numbers[] = {&p.startingTime, &p.endTime, &p.x, &p.y, &p.z};
    for (std::size_t column = 1; column < kColumns; ++column) {
      const std::optional<float> value = ParseFloat(fields[column], culture);
      if (!value) return Result::Fail(NotANumber(kPoiFile, line, column, fields[column]), line.number);
      *numbers[column - 1] = *value;
    }
    list.push_back(std::move(p));
  }
  // ParseFloat lets no NaN through, which this comparison needs to give a consistent order.
  std::stable_sort(list.begin(), list.end(),
                   [](const PointOfInterest& a, const PointOfInterest& b) { return a.startingTime < b.startingTime; });
  return Result::Ok(std::move(list));
}

ParseResult<VideoData> VideoData::Create(std::optional<std::string> bookmarksFile,
                                         std::optional<std::string> poiBookFile, const NumberCulture& culture) {
  auto bookmarks = CreateBookMarks(bookmarksFile);
  if (!bookmarks) return ParseResult<VideoData>::Fail(std::move(bookmarks.error), bookmarks.line);
  auto pois = CreatePoisBook(poiBookFile, culture);
  if (!pois) return ParseResult<VideoData>::Fail(std::move(pois.error), pois.line);
  VideoData data;
  // Moved only now, because both readers worked on views of these strings.
  data.bookmarksFile = std::move(bookmarksFile);
  data.poisBookFile = std::move(poiBookFile);
  data.bookmarks = std::move(*bookmarks.value);
  data.pois = std::move(*pois.value);
  return ParseResult<VideoData>::Ok(std::move(data));
}

}  // namespace aed
