#pragma once

#include "engine/core/NameId.h"
#include "game/level/GObjective.h"

#include <string>
#include <vector>

namespace quellbay {

struct SObjectivePlace;

// Base of the objectives about buildings: the InfoStr text and the lists
// they read (an empty list matches anything).
class GBuildingObjective : public GObjective
{
public:
	std::wstring infoText(bool full) const override;
	void read(korvix::io::IXMLReader* reader) override;

	const std::vector<korvix::NameId>& getBuildingTypes() const { return BuildingTypes; }
	const std::vector<korvix::NameId>& getPlaceNames() const { return PlaceNames; }
	int32_t getValue() const { return Value; }
	bool mustOwn() const { return MustOwn; }

protected:
	static bool listed(const std::vector<korvix::NameId>& names, korvix::NameId name);
	// Owned, not for sale, no job of state 3 and no problem.
	static bool isWhole(const SObjectivePlace& place);

	std::vector<korvix::NameId> BuildingTypes;
	std::vector<korvix::NameId> PlaceNames;
	std::wstring InfoStr;
	int32_t Value = 0;
	bool MustOwn = false;
};

} // namespace quellbay
