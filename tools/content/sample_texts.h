#pragma once
#include <string>
#include <vector>

#include "sample_entries.h"

namespace tool {

// One question stop: catalogue keys of the question and its two answers, the
// right answer's number, and where the action is (the point of interest shown
// before the question: a label and a position, x right, y up, z ahead).
struct SampleQuestion {
  std::string name;
  std::string question;
  std::string answer1;
  std::string answer2;
  int right = 1;
  std::string poiLabel;
  float x = 0, y = 0, z = 0;
};

// The questions of a scenario, in the order a rescuer acts.
std::vector<SampleQuestion> SampleQuestions(const SampleEntry& entry);

// Bookmark rows "name,time,question,answer1,answer2,right" spread evenly over
// the video, and POI rows "label_start_end_x_y_z" opening before each question.
std::string BookmarkFileText(const SampleEntry& entry, double duration);
std::string PoiFileText(const SampleEntry& entry, double duration);

// A bookmark or POI file's rows without their time columns: what the
// questions and targets are, whatever length of video they were spread over.
std::string WithoutTimes(const std::string& fileText, char separator, size_t firstTime, size_t timeCount);

// Numbers as both files write them: full stop as decimal point, no exponent.
std::string Decimal(double value);

}  // namespace tool
