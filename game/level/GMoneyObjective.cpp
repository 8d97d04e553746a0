/*
 * Compares the level's money with a target read from XML and words the goal and the progress for
 * display.
 */
#include "game/level/GMoneyObjective.h"

#include "engine/core/StringHelpers.h"
#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/IObjectiveLevel.h"

#include <cmath>

namespace quellbay {

// Nothing is latched: money that falls below Value again makes this false.
bool GMoneyObjective::isComplete(const IObjectiveLevel& level) { return Value <= level.getMoney(); }

std::wstring GMoneyObjective::infoText(bool) const { return resolveObjectiveText(InfoStr); }

std::wstring GMoneyObjective::progressText(const IObjectiveLevel& level) const
{
	// Money is rounded, the target cut: 749.6 of 1000.9 shows 750 and 1,000.
	return formatDollars(static_cast<int32_t>(std::lround(level.getMoney()))) + L"/" + formatDollars(static_cast<int32_t>(Value));
}

void GMoneyObjective::read(korvix::io::IXMLReader* reader)
{
	Value = reader->getAttributeValueAsFloat(L"Value", 0.f);
	InfoStr = reader->getAttributeValue(L"InfoStr");
}

} // namespace quellbay
