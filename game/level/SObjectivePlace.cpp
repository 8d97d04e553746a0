/*
 * Chooses by a place's state number which configuration the objectives count.
 */
#include "game/level/GBuildingConfiguration.h"
#include "game/level/IObjectiveLevel.h"

namespace quellbay {

namespace {

constexpr int32_t StateConstruction = 1;
constexpr int32_t StateDemolition = 2;

} // namespace

const GBuildingConfiguration* SObjectivePlace::countedConfiguration() const
{
	if (State == StateDemolition)
		return nullptr;
	// Either pointer may be null, so callers have to test the result.
	return State == StateConstruction ? PreviousConfiguration : Configuration;
}

} // namespace quellbay
