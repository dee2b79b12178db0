#pragma once
#include "engine/json.h"

namespace aed {

// Whether `held`, a statement as a learning record store hands it back, is
// `ours` by the rules stores compare statements by: what a store sets or may
// write differently is left out (stored, authority, version, attachments, a
// verb's display, activity definitions, the form and zone of a timestamp,
// the case of ids, registrations, language tags and e-mail domains, the
// order of a group's members); everything else must be equal.
bool SameStatement(const eng::Json& ours, const eng::Json& held);

}  // namespace aed
