#pragma once

#include "engine/core/NameId.h"

#include <vector>

namespace quellbay {

// One building type of a build list: its configuration name and the picture
// shown while the level keeps it locked.
struct SBuildMenuRow
{
	korvix::NameId Name;
	const char* LockImage;
};

// The build lists' rows in their order, made on first use (the names are
// interned then, not before main).
const std::vector<SBuildMenuRow>& gHotelsMenu();
const std::vector<SBuildMenuRow>& gFactoriesMenu();
const std::vector<SBuildMenuRow>& gJoysMenu();

// By category: 0 hotels, 1 factories, 2 attractions; null for any other.
const std::vector<SBuildMenuRow>* buildMenuOf(int category);

} // namespace quellbay
