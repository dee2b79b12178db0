#pragma once
#include <string>

#include "base/enums.h"

namespace aed {

// The trainee's selection: scenario, AED model and language.
struct VideoFilter {
  ScenarioT scenario = ScenarioT::none;
  DaeT DAE = DaeT::none;
  LanguageT language = LanguageT::en;

  bool isEqual(const VideoFilter& toCompare) const;
  bool IsEqual(const VideoFilter& x) const { return isEqual(x); }
  // "_<scenario>_<AED>_<language>"
  std::string Debug() const;
};

}  // namespace aed
