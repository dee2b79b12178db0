/*
 * Compares selections by scenario, AED model and language together, and builds their debug text.
 */
#include "base/video_filter.h"

namespace aed {

bool VideoFilter::isEqual(const VideoFilter& o) const {
  return scenario == o.scenario && DAE == o.DAE && language == o.language;
}

std::string VideoFilter::Debug() const {
  return "_" + ToString(scenario) + "_" + ToString(DAE) + "_" + ToString(language);
}

}  // namespace aed
