/*
 * Declares an objective met by having at least a set amount of money, with its goal text.
 */
#pragma once

#include "game/level/GObjective.h"

#include <cstdint>
#include <string>

namespace quellbay {

// "Money": money reached.
class GMoneyObjective : public GObjective
{
public:
	bool isComplete(const IObjectiveLevel& level) override;
	std::wstring infoText(bool full) const override;
	std::wstring progressText(const IObjectiveLevel& level) const override;
	std::wstring hintText() const override { return L"%GamePlay_CompleteHintMoney%"; }
	void read(korvix::io::IXMLReader* reader) override;

	float getValue() const { return Value; }

private:
	// Until read sets it, the 0 is met by any money that is not negative.
	float Value = 0;
	std::wstring InfoStr;
};

} // namespace quellbay
