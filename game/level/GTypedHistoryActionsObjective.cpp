/*
 * Counts the history records that match the action number and both lists. The whole history is
 * walked on each call, so no running counter has to be kept, and repeated actions at one place
 * count each time.
 */
#include "game/level/GTypedHistoryActionsObjective.h"

#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

namespace quellbay {

std::wstring GTypedHistoryActionsObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(count(level), Value);
}

void GTypedHistoryActionsObjective::read(korvix::io::IXMLReader* reader)
{
	GBuildingObjective::read(reader);
	// Without the attribute, only records with action 0 match.
	Action = reader->getAttributeValueAsInt(L"Action", 0);
}

int32_t GTypedHistoryActionsObjective::count(const IObjectiveLevel& level) const
{
	int32_t counted = 0;
	for (const GHistoryRecord& record : level.getHistory())
		if (record.Action == Action && listed(BuildingTypes, record.Building) && listed(PlaceNames, record.Place))
			++counted;
	return counted;
}

} // namespace quellbay
