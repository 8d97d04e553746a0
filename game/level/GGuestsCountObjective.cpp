/*
 * Compares the level's guest count with a target read from XML, and builds the goal and progress
 * texts from that same target.
 */
#include "game/level/GGuestsCountObjective.h"

#include "engine/core/StringHelpers.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <cmath>

namespace quellbay {

bool GGuestsCountObjective::isComplete(const IObjectiveLevel& level) { return level.getGuests() >= Value; }

std::wstring GGuestsCountObjective::infoText(bool) const { return formatObjectiveText("Obj_HaveGuests", std::to_wstring(Value)); }

std::wstring GGuestsCountObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(level.getGuests(), Value);
}

void GGuestsCountObjective::read(korvix::io::IXMLReader* reader)
{
	// A missing attribute gives 0, a target that any guest count from 0 up already meets.
	Value = reader->getAttributeValueAsInt(L"Value", 0);
}

} // namespace quellbay
