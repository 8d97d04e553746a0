/*
 * Checks whether enough features run at the same time, each on a place of its own. read pairs
 * building names with feature indices by position, and countActivePairs matches those pairs
 * against the level's places. isComplete remembers success, while progressText shows the current
 * count, which may drop again afterwards.
 */
#include "game/level/GConcurrentFeaturesObjective.h"

#include "engine/core/NumberScan.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <algorithm>

namespace quellbay {

namespace {

constexpr int32_t StateDemolition = 2;
constexpr int32_t StateWork = 3;

} // namespace

bool GConcurrentFeaturesObjective::isComplete(const IObjectiveLevel& level)
{
	// Once Reached is set the places are no longer counted. With no pairs the goal is met at the
	// first call, as 0 >= 0.
	if (!Reached && countActivePairs(level) >= static_cast<int32_t>(FeatureIndices.size()))
		Reached = true;
	return Reached;
}

std::wstring GConcurrentFeaturesObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(countActivePairs(level), static_cast<int64_t>(FeatureIndices.size()));
}

void GConcurrentFeaturesObjective::read(korvix::io::IXMLReader* reader)
{
	GBuildingObjective::read(reader);
	FeatureIndices = korvix::parseIntListW(reader->getAttributeValue(L"FeatureIndices"));
	// Both lists are cut to the shorter length, so the same index is valid in each: three names
	// with two indices leave two pairs.
	const size_t pairs = std::min(BuildingTypes.size(), FeatureIndices.size());
	BuildingTypes.resize(pairs);
	FeatureIndices.resize(pairs);
}

int32_t GConcurrentFeaturesObjective::countActivePairs(const IObjectiveLevel& level) const
{
	const size_t placeCount = level.getObjectivePlaceCount();
	// Marks places already taken by a pair. Two identical pairs therefore need two places, even if
	// one place has the feature running.
	std::vector<bool> used(placeCount, false);
	int32_t active = 0;
	for (size_t pair = 0; pair < FeatureIndices.size(); ++pair) {
		for (size_t i = 0; i < placeCount; ++i) {
			if (used[i])
				continue;
			const SObjectivePlace place = level.getObjectivePlace(i);
			// The same conditions as isWhole, with demolition ruled out as well.
			if (!place.Owned || place.ForSale || place.State == StateDemolition || place.State == StateWork ||
				place.Problem != 0)
				continue;
			const GBuildingConfiguration* configuration = place.countedConfiguration();
			if (!configuration || configuration->getLevel() == 0 || configuration->getName() != BuildingTypes[pair] ||
				!place.isFeatureActive(FeatureIndices[pair]))
				continue;
			used[i] = true;
			++active;
			break;
		}
	}
	return active;
}

} // namespace quellbay
