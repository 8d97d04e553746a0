#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GBuildingConfiguration.h"

#include <map>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// Every building configuration by Name, read once from the buildings file and
// shared by every level.
class GBuildingsConfiguration : public korvix::CRefCounted
{
public:
	using Map = std::map<korvix::NameId, korvix::CSmartPointer<GBuildingConfiguration>>;

	// Replaces the collection by the file the reader is at; true at the end
	// tag "BuildingsConfiguration", false when the input ends first (what was
	// read stays). Of two configurations with one Name the first stays.
	bool load(korvix::io::IXMLReader* reader);

	// Lent; null for an unknown Name.
	GBuildingConfiguration* find(korvix::NameId name) const;
	const Map& getConfigurations() const { return Configurations; }

private:
	Map Configurations;
};

} // namespace quellbay
