/*
 * Decides whether a building request fits a place: the configuration's Name and the place's name
 * must both pass, each against its own list.
 */
#include "game/level/GGameEvents.h"

#include <algorithm>

namespace quellbay {

namespace {

bool listedOrAny(const std::vector<korvix::NameId>& list, korvix::NameId name)
{
	return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

bool GBuildingRequestEvent::matches(korvix::NameId configurationName, korvix::NameId placeName) const
{
	return listedOrAny(BuildingTypes, configurationName) && listedOrAny(PlaceNames, placeName);
}

} // namespace quellbay
