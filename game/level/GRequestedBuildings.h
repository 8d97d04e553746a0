#pragma once

#include "engine/core/NameId.h"

#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// The buildings a random event's request is about: configuration Names and
// place node names, each list empty for any.
struct GRequestedBuildings
{
	std::vector<korvix::NameId> BuildingTypes;
	std::vector<korvix::NameId> PlaceNames;

	// "BuildingTypes" and "PlaceNames" of the "Event" element the reader stands on.
	void read(korvix::io::IXMLReader* reader);
};

} // namespace quellbay
