#pragma once

#include "game/level/GBuildingObjective.h"

namespace quellbay {

// "TypedHistoryActionsCount": an action done Value times on the listed kinds
// and places.
class GTypedHistoryActionsObjective : public GBuildingObjective
{
public:
	bool isComplete(const IObjectiveLevel& level) override { return count(level) >= Value; }
	std::wstring progressText(const IObjectiveLevel& level) const override;
	void read(korvix::io::IXMLReader* reader) override;

	int32_t count(const IObjectiveLevel& level) const;
	int32_t getAction() const { return Action; }

private:
	int32_t Action = 0;
};

} // namespace quellbay
