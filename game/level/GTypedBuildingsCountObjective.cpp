/*
 * Counts the places that meet the objective's conditions, anew on each call, and shows the count
 * against the target. A place drops out at the first test it fails: ownership, then income bonus
 * or served guests, then its configuration, then the type and place lists.
 */
#include "game/level/GTypedBuildingsCountObjective.h"

#include "engine/io/IXMLReader.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

namespace quellbay {

std::wstring GTypedBuildingsCountObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(count(level), Value);
}

void GTypedBuildingsCountObjective::read(korvix::io::IXMLReader* reader)
{
	GBuildingObjective::read(reader);
	MinIncomeBonus = reader->getAttributeValueAsFloat(L"MinIncomeBonus", NoMinIncomeBonus);
	MinServedGuests = reader->getAttributeValueAsInt(L"MinServedGuests", 0);
}

int32_t GTypedBuildingsCountObjective::count(const IObjectiveLevel& level) const
{
	int32_t counted = 0;
	for (size_t i = 0; i < level.getObjectivePlaceCount(); ++i) {
		const SObjectivePlace place = level.getObjectivePlace(i);
		if (MustOwn && !isWhole(place))
			continue;
		const bool noBonus = MinIncomeBonus == NoMinIncomeBonus;
		// A given income bonus switches the served guests test off, even when both attributes are
		// set.
		if (!noBonus) {
			if (place.IncomeBonus < MinIncomeBonus)
				continue;
		} else if (MinServedGuests > 0 && place.ServedGuests < MinServedGuests) {
			continue;
		}
		const GBuildingConfiguration* configuration = place.Configuration;
		// With an income bonus but no type list, the current configuration counts whatever the
		// place's state or level. In the other cases the state picks the configuration, and level
		// 0 is left out.
		if (noBonus || !BuildingTypes.empty()) {
			configuration = place.countedConfiguration();
			if (!configuration || configuration->getLevel() == 0)
				continue;
		}
		if (!configuration)
			continue;
		if (listed(BuildingTypes, configuration->getName()) && listed(PlaceNames, place.Name))
			++counted;
	}
	return counted;
}

} // namespace quellbay
