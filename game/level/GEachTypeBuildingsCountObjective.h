#pragma once

#include "game/level/GBuildingObjective.h"

namespace quellbay {

// "HaveEachTypeBuildingsCount": Value places of every listed kind.
class GEachTypeBuildingsCountObjective : public GBuildingObjective
{
public:
	bool isComplete(const IObjectiveLevel& level) override { return sum(level) >= target(); }
	std::wstring progressText(const IObjectiveLevel& level) const override;

	// Each kind counted up to Value.
	int32_t sum(const IObjectiveLevel& level) const;
	int32_t target() const { return Value * static_cast<int32_t>(BuildingTypes.size()); }
};

} // namespace quellbay
