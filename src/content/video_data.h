#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/bookmark.h"
#include "content/number_culture.h"
#include "content/parse_result.h"
#include "content/point_of_interest.h"

namespace aed {

// Why the readers pass over a row split into these fields (a wrong number of
// fields, an empty field); nullopt for a record row.
std::optional<std::string> WhyNotARecord(const std::vector<std::string_view>& fields);

// The bookmark and point-of-interest lists of one video, parsed from the two
// texts that come with it. The lists are fixed once made.
class VideoData {
 public:
  VideoData() = default;

  // Bookmarks first, then points of interest; a missing text or a number that
  // does not read fails the whole, with the first error met.
  static ParseResult<VideoData> Create(std::optional<std::string> bookmarksFile, std::optional<std::string> poiBookFile,
                                       const NumberCulture& culture = NumberCulture::Current());

  // Rows "name,time,question,answer1,answer2,right"; times in the invariant
  // format. Ordered by TimePosition + TimeOffset, equal times in file order.
  static ParseResult<std::vector<Bookmark>> CreateBookMarks(std::optional<std::string_view> bookmarksFile);

  // Rows "label_start_end_x_y_z"; numbers in the given culture. Ordered by
  // startingTime, equal times in file order.
  static ParseResult<std::vector<PointOfInterest>> CreatePoisBook(
      std::optional<std::string_view> poisBookFile, const NumberCulture& culture = NumberCulture::Current());

  const std::vector<Bookmark>& getBookMarks() const { return bookmarks; }
  const std::vector<PointOfInterest>& getpois() const { return pois; }
  const std::optional<std::string>& getBookmarksFile() const { return bookmarksFile; }
  const std::optional<std::string>& getPoisBookFile() const { return poisBookFile; }

 private:
  std::optional<std::string> bookmarksFile;
  std::optional<std::string> poisBookFile;
  std::vector<Bookmark> bookmarks;
  std::vector<PointOfInterest> pois;
};

}  // namespace aed
