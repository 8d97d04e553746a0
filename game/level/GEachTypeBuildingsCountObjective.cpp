/*
 * Counts places for each listed building kind and adds the counts up, each one capped at Value.
 * isComplete compares this sum with target, and progressText shows the two.
 */
#include "game/level/GEachTypeBuildingsCountObjective.h"

#include "game/level/GBuildingConfiguration.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <algorithm>

namespace quellbay {

std::wstring GEachTypeBuildingsCountObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(sum(level), target());
}

int32_t GEachTypeBuildingsCountObjective::sum(const IObjectiveLevel& level) const
{
	std::vector<int32_t> counts(BuildingTypes.size(), 0);
	for (size_t i = 0; i < level.getObjectivePlaceCount(); ++i) {
		const SObjectivePlace place = level.getObjectivePlace(i);
		if (MustOwn && !isWhole(place))
			continue;
		const GBuildingConfiguration* configuration = place.countedConfiguration();
		if (!configuration || configuration->getLevel() == 0)
			continue;
		auto kind = std::find(BuildingTypes.begin(), BuildingTypes.end(), configuration->getName());
		if (kind == BuildingTypes.end())
			continue;
		int32_t& counted = counts[static_cast<size_t>(kind - BuildingTypes.begin())];
		// The cap keeps a surplus of one kind from making up for another. With a Value of 2 and
		// two kinds the target is 4; five of the first and one of the second give 2 + 1 = 3, which
		// is not enough.
		if (counted != Value)
			++counted;
	}
	int32_t total = 0;
	for (int32_t counted : counts)
		total += counted;
	return total;
}

} // namespace quellbay
