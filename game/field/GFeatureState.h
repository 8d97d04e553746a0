#pragma once

#include <cstdint>

namespace quellbay {

// Where one feature of a building place stands: ready, active for a while,
// then recharging.
struct GFeatureState
{
	enum EState
	{
		ES_READY = 0,
		ES_ACTIVE = 1,
		ES_RECHARGING = 2
	};

	int32_t state = ES_READY;
	// ms left of the active or recharging period
	int32_t remaining = 0;
	// ms until an income feature pays again
	int32_t incomeCountdown = 0;
	bool boostIncome = false;
};

} // namespace quellbay
