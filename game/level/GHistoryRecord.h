#pragma once

#include "engine/core/NameId.h"

#include <cstdint>

namespace quellbay {

// One action done on a level, which the objectives that count actions read.
struct GHistoryRecord
{
	enum EAction : uint8_t
	{
		EA_BUILT = 0,
		EA_DEMOLISHED = 1,
		EA_BOUGHT = 2,
		EA_SOLD = 3,
		EA_REPAIRED = 4,
		EA_FEATURE_0_STOPPED = 5,
		EA_FEATURE_1_STOPPED = 6,
		EA_FEATURE_2_STOPPED = 7,
		EA_CLEANED = 8
	};

	uint8_t Action = EA_BUILT;
	// the configuration's Name
	korvix::NameId Building;
	// the place's node name
	korvix::NameId Place;
};

} // namespace quellbay
