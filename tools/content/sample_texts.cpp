/*
 * Writes the bookmark and point-of-interest texts of an entry from one list of questions. Both
 * files take their times from StopTimes with the same count and duration, so row k of one belongs
 * to row k of the other. WithoutTimes strips those times again, which lets texts made for
 * different lengths be compared.
 */
#include "sample_texts.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tool {
namespace {

// Bookmark times: evenly spaced, leaving a gap after the last one.
std::vector<double> StopTimes(size_t count, double duration) {
  std::vector<double> times;
  // Dividing by count + 1 leaves the gap: nine questions in 60 s are 6 s apart, from 6 to 54.
  for (size_t k = 0; k < count; ++k)
    times.push_back(std::round(duration * static_cast<double>(k + 1) / static_cast<double>(count + 1) * 10) / 10);
  return times;
}

}  // namespace

std::string Decimal(double value) {
  value = std::round(value * 100) / 100;
  if (value == 0) value = 0;  // no "-0"
  char buf[32];
  // to_chars ignores the locale and writes the shortest form, so 6 gives "6" and 1.5 gives "1.5",
  // without trailing zeros.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

std::vector<SampleQuestion> SampleQuestions(const SampleEntry& entry) {
  // Ahead (north) is the victim, the bystander to the east, the AED arrives
  // from the west. The right answers follow no pattern a trainee could learn
  // in place of the rescue.
  std::vector<SampleQuestion> q = {
      {"Safety", "Q_SAFETY", "A_SAFETY_1", "A_SAFETY_2", 2, "scene", 0, 0, 5},
      {"Response", "Q_RESPONSE", "A_RESPONSE_1", "A_RESPONSE_2", 1, "victim", 0, -1.4f, 5},
      {"Call", "Q_CALL", "A_CALL_1", "A_CALL_2", 1, "bystander", 5, 0, 0},
      {"Compressions", "Q_COMPRESSIONS", "A_COMPRESSIONS_1", "A_COMPRESSIONS_2", 2, "victim", 0, -1.4f, 5},
      {"SwitchOn", "Q_SWITCH_ON", "A_SWITCH_ON_1", "A_SWITCH_ON_2", 2, "aed", -5, -0.8f, 0},
      {"Pads", "Q_PADS", "A_PADS_1", "A_PADS_2", 1, "chest", 0, -1.4f, 5},
      {"Analysis", "Q_ANALYSIS", "A_ANALYSIS_1", "A_ANALYSIS_2", 2, "aed", -5, -0.8f, 0},
      {"Shock", "Q_SHOCK", "A_SHOCK_1", "A_SHOCK_2", 1, "button", -5, -0.8f, 0},
      {"ResumeCpr", "Q_RESUME_CPR", "A_RESUME_CPR_1", "A_RESUME_CPR_2", 1, "victim", 0, -1.4f, 5},
  };
  // Replaces Compressions and Pads in place by index, so the list keeps its length and times.
  // Moving a row above means changing these indexes.
  if (entry.Paediatric()) {
    q[3] = {"CompressionsChild",
            "Q_COMPRESSIONS_CHILD",
            "A_COMPRESSIONS_CHILD_1",
            "A_COMPRESSIONS_CHILD_2",
            1,
            "victim",
            0,
            -1.4f,
            5};
    q[5] = {"PadsChild", "Q_PADS_CHILD", "A_PADS_CHILD_1", "A_PADS_CHILD_2", 2, "chest", 0, -1.4f, 5};
  }
  return q;
}

std::string BookmarkFileText(const SampleEntry& entry, double duration) {
  const auto questions = SampleQuestions(entry);
  const auto times = StopTimes(questions.size(), duration);
  std::string text;
  for (size_t k = 0; k < questions.size(); ++k) {
    const SampleQuestion& q = questions[k];
    text += q.name + "," + Decimal(times[k]) + "," + q.question + "," + q.answer1 + "," + q.answer2 + "," +
            std::to_string(q.right) + "\n";
  }
  return text;
}

std::string WithoutTimes(const std::string& fileText, char separator, size_t firstTime, size_t timeCount) {
  std::string out;
  std::istringstream lines(fileText);
  for (std::string line; std::getline(lines, line);) {
    size_t column = 0;
    for (char c : line) {
      // The separator counts as part of the column it opens and is dropped with it:
      // Safety,6,Q_SAFETY becomes Safety,Q_SAFETY, and scene_2.4_5.7_0_0_5 with two time columns
      // becomes scene_0_0_5.
      if (c == separator) ++column;
      const bool inTimes = column >= firstTime && column < firstTime + timeCount;
      if (!inTimes) out += c;
    }
    // Each line gets a newline here, so a last line stored without one still compares equal.
    out += '\n';
  }
  return out;
}

std::string PoiFileText(const SampleEntry& entry, double duration) {
  const auto questions = SampleQuestions(entry);
  const auto times = StopTimes(questions.size(), duration);
  const double gap = duration / static_cast<double>(questions.size() + 1);
  std::string text;
  for (size_t k = 0; k < questions.size(); ++k) {
    const SampleQuestion& q = questions[k];
    // At 60 s the gap is 6, so the point for the stop at 6 s shows from 2.4 to 5.7 and ends before
    // the question.
    text += q.poiLabel + "_" + Decimal(times[k] - 0.6 * gap) + "_" + Decimal(times[k] - 0.05 * gap) + "_" +
            Decimal(q.x) + "_" + Decimal(q.y) + "_" + Decimal(q.z) + "\n";
  }
  return text;
}

}  // namespace tool
