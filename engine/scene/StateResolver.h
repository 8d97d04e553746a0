#pragma once

#include "engine/core/NameId.h"

namespace korvix {

// Names the state to try when a node lacks the one asked for; the empty name
// for none. Applied again to each answer, so a chain of fallbacks must end.
using StateResolver = NameId (*)(NameId missing);

} // namespace korvix
