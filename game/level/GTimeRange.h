#pragma once

#include <cstdint>

namespace quellbay {

// Two times in ms a random event draws a delay from; 0,0 counts as not set.
struct GTimeRange
{
	int32_t Minimum = 0;
	int32_t Maximum = 0;

	bool isSet() const { return Minimum != 0 || Maximum != 0; }
	// From the process's generator: Minimum up to Maximum - 1, Minimum when
	// both are equal (between the two when written maximum first).
	int32_t draw() const;
};

} // namespace quellbay
