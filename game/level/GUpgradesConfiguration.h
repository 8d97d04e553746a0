#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GUpgrade.h"

#include <map>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// Every upgrade of the shop by Name (walked in NameId order).
class GUpgradesConfiguration : public korvix::CRefCounted
{
public:
	using Map = std::map<korvix::NameId, korvix::CSmartPointer<GUpgrade>>;

	// Replaces the table by the file the reader is at: true at the end tag
	// "UpgradesConfiguration", false when the input ends first (what was read
	// stays). Of two upgrades with one Name the first stays. Upgrades lent
	// before are no longer valid.
	bool load(korvix::io::IXMLReader* reader);

	// Lent; null for an unknown Name.
	GUpgrade* find(korvix::NameId name) const;
	const Map& getUpgrades() const { return Upgrades; }

private:
	Map Upgrades;
};

} // namespace quellbay
