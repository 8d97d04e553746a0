#pragma once

#include "engine/core/NameId.h"

#include <vector2d.h>

namespace quellbay {

// The eight state names a moving figure (or its "Body") shows its heading by.
korvix::NameId directionNameDown();
korvix::NameId directionNameUp();
korvix::NameId directionNameLeft();
korvix::NameId directionNameRight();
korvix::NameId directionNameLeftUp();
korvix::NameId directionNameLeftDown();
korvix::NameId directionNameRightUp();
korvix::NameId directionNameRightDown();

// The name for a heading in screen pixels (y grows downwards): the four main
// directions get 30 degrees each, the diagonals 60. A zero heading is Right.
korvix::NameId directionNameForHeading(const irr::core::vector2df& heading);

} // namespace quellbay
