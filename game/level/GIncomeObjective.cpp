/*
 * Checks the level's income against a float target read from XML; the check uses the exact values,
 * while the texts turn both into whole numbers first.
 */
#include "game/level/GIncomeObjective.h"

#include "engine/core/StringHelpers.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <cmath>

namespace quellbay {

bool GIncomeObjective::isComplete(const IObjectiveLevel& level) { return Value <= level.getIncome(); }

std::wstring GIncomeObjective::infoText(bool full) const { return formatObjectiveText(full ? "Obj_IncomeFull" : "Obj_Income", korvix::formatThousands(static_cast<int32_t>(Value), L',')); }

std::wstring GIncomeObjective::progressText(const IObjectiveLevel& level) const
{
	// The income is rounded to the nearest whole number but the cast cuts the target's fraction
	// off: 1234.6 becomes 1235 as income and 1234 as target.
	return formatDollars(static_cast<int32_t>(std::lround(level.getIncome()))) + L"/" + formatDollars(static_cast<int32_t>(Value));
}

void GIncomeObjective::read(korvix::io::IXMLReader* reader)
{
	Value = reader->getAttributeValueAsFloat(L"Value", 0.f);
}

} // namespace quellbay
