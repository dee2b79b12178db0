#pragma once
#include <string>

namespace aed {

// The activity of one training: base/scenario/model/language, with the
// enumerator names ("ExtraOspedaliero", "Zoll", "it").
std::string RunActivityIri(const std::string& base, const std::string& scenario, const std::string& dae,
                           const std::string& language);

// The n-th question (from 1, in bookmark order) of a training's activity.
std::string QuestionActivityIri(const std::string& runIri, int n);

// The part a run's activity shares with the runs of the same scenario and
// model in any language: base/scenario/model/.
std::string ScenarioModelPrefix(const std::string& base, const std::string& scenario, const std::string& dae);

}  // namespace aed
