#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enums.h"
#include "engine/component.h"
#include "engine/json.h"

namespace aed {

// Whose best is asked for, and of what: `actor`'s completed runs whose
// activity starts with `prefix` (a ScenarioModelPrefix: the same training in
// any language), leaving out the run of `excludeRegistration`.
struct BestQuery {
  std::string prefix;
  eng::Json actor;
  std::string excludeRegistration;
};

// The best score, in whole percent as the end page showed it, of the
// query's runs in `history`. A score is raw right answers of max, else
// result.score.scaled. nullopt when no such run has a score.
std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const eng::Json& actor, const std::string& excludeRegistration);

// The best of the query's runs in a history file, read a slice at a time:
// the file is read once, line by line, in memory that does not grow with it,
// and only the lines that may be a completed run are parsed.
class BestScoreScan {
 public:
  // A line longer than this is no statement of ours: it is passed over.
  static constexpr size_t kLongestLine = 1 << 20;

  BestScoreScan(const std::string& historyPath, BestQuery query);
  ~BestScoreScan();
  BestScoreScan(const BestScoreScan&) = delete;
  BestScoreScan& operator=(const BestScoreScan&) = delete;

  // Reads about `bytes` more; true once the whole file has been read (or it
  // cannot be read: there is no best then).
  bool Step(size_t bytes);
  bool Done() const { return done_; }
  std::optional<int> Best() const;

 private:
  void Take(std::string_view line);

  BestQuery query_;
  std::FILE* file_ = nullptr;
  std::vector<char> chunk_;
  std::string line_;
  bool overlong_ = false;  // the line being read is past kLongestLine
  bool done_ = false;
  bool failed_ = false;
  std::optional<int> best_;
};

// The prefix and history of the data folder for this scenario and AED model.
BestQuery PreviousBestQuery(const std::string& activityBase, ScenarioT scenario, DaeT dae, eng::Json actor,
                            std::string excludeRegistration);

// The whole scan at once, over the history of the data folder; none when
// the history cannot be read.
std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const eng::Json& actor, const std::string& excludeRegistration);

// Reads the previous best over frames, a slice of at most `sliceSeconds`
// (or `sliceBytes`) of each, so that no frame waits for a long history; the
// answer comes on the frame the reading ends (the one asking, for a short
// history). A new question ends the reading of the last; the object going
// ends it unanswered.
class PreviousBestReader : public eng::Component {
 public:
  double sliceSeconds = 0.004;
  size_t sliceBytes = 16 << 20;

  void Ask(const std::string& dataDir, BestQuery query, std::function<void(std::optional<int>)> answer);
};

}  // namespace aed
