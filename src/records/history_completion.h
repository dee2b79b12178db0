#pragma once
#include <string>

namespace aed {

// A statement goes to the outbox first and then to the history; a run killed
// between the two leaves it only in the outbox, where it would be sent and
// then forgotten. Appends to the history every outbox statement it lacks.
// Called once at start-up, before anything sends. The number added.
int CompleteHistory(const std::string& dataDir);

}  // namespace aed
