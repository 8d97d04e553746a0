/*
 * Fills both name lists from the event's attributes, replacing whatever they held before.
 */
#include "game/level/GRequestedBuildings.h"

#include "game/level/GRandomEventAttributes.h"

namespace quellbay {

void GRequestedBuildings::read(korvix::io::IXMLReader* reader)
{
	BuildingTypes = readNameList(reader, L"BuildingTypes");
	PlaceNames = readNameList(reader, L"PlaceNames");
}

} // namespace quellbay
