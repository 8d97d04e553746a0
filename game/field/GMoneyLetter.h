#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>

namespace quellbay {

class GBuildingNode;

// The record a money letter node carries as its user data.
class GMoneyLetter : public korvix::CRefCounted
{
public:
	GMoneyLetter(int32_t amount, int32_t durationMs, GBuildingNode* building)
		: Amount(amount), DurationMs(durationMs), Building(building)
	{
	}

	int32_t Amount;
	int32_t ElapsedMs = 0;
	int32_t DurationMs;
	// not counted: the letter is the building's child, a count would keep both alive
	GBuildingNode* Building;
};

} // namespace quellbay
