/*
 * Joins record activity identifiers from their parts, each longer form built on the shorter one.
 */
#include "records/activity_iri.h"

#include "records/records_config.h"

namespace aed {

std::string ScenarioModelPrefix(const std::string& base, const std::string& scenario, const std::string& dae) {
  // The closing slash ends the model name, so a prefix for "Zoll" cannot match "Zoll2".
  return WithoutTrailingSlash(base) + "/" + scenario + "/" + dae + "/";
}

std::string RunActivityIri(const std::string& base, const std::string& scenario, const std::string& dae,
                           const std::string& language) {
  return ScenarioModelPrefix(base, scenario, dae) + language;
}

std::string QuestionActivityIri(const std::string& runIri, int n) { return runIri + "/question/" + std::to_string(n); }

}  // namespace aed
