/*
 * Keeps one float target, filled by read, which the completion check and the goal and progress
 * texts all work from.
 */
#pragma once

#include "game/level/GObjective.h"

#include <cstdint>
#include <string>

namespace quellbay {

// "Income": income per day of the operating buildings reached.
class GIncomeObjective : public GObjective
{
public:
	bool isComplete(const IObjectiveLevel& level) override;
	std::wstring infoText(bool full) const override;
	std::wstring progressText(const IObjectiveLevel& level) const override;
	std::wstring hintText() const override { return L"%GamePlay_CompleteHintIncome%"; }
	void read(korvix::io::IXMLReader* reader) override;

	float getValue() const { return Value; }

private:
	// Until read runs this is 0, which any income that isn't negative meets.
	float Value = 0;
};

} // namespace quellbay
