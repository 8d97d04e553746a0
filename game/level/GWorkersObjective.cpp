/*
 * Compares the level's workers total with a target read from the element, and puts the same target
 * into the description and the progress text.
 */
#include "game/level/GWorkersObjective.h"

#include "engine/core/StringHelpers.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <cmath>

namespace quellbay {

bool GWorkersObjective::isComplete(const IObjectiveLevel& level) { return level.getWorkersTotal() >= Value; }

// Ignores its flag, so the text is the same either way.
std::wstring GWorkersObjective::infoText(bool) const { return formatObjectiveText("Obj_Workers", std::to_wstring(Value)); }

std::wstring GWorkersObjective::progressText(const IObjectiveLevel& level) const
{
	return formatProgress(level.getWorkersTotal(), Value);
}

void GWorkersObjective::read(korvix::io::IXMLReader* reader)
{
	// A missing attribute gives 0, a target that a total of 0 already meets.
	Value = reader->getAttributeValueAsInt(L"Value", 0);
}

} // namespace quellbay
