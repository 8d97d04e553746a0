#pragma once

#include "game/level/GBuildingObjective.h"

namespace quellbay {

// "HaveTypedBuildingsCount": places of the listed kinds (at the listed
// places, with a minimum income bonus or served guests) counted.
class GTypedBuildingsCountObjective : public GBuildingObjective
{
public:
	static constexpr float NoMinIncomeBonus = -10000.f;

	bool isComplete(const IObjectiveLevel& level) override { return count(level) >= Value; }
	std::wstring progressText(const IObjectiveLevel& level) const override;
	void read(korvix::io::IXMLReader* reader) override;

	int32_t count(const IObjectiveLevel& level) const;

private:
	float MinIncomeBonus = NoMinIncomeBonus;
	int32_t MinServedGuests = 0;
};

} // namespace quellbay
