/*
 * Declares an objective whose only state of its own is the target number; the workers total is
 * taken from the level passed to each call, so nothing has to be updated in between.
 */
#pragma once

#include "game/level/GObjective.h"

#include <cstdint>
#include <string>

namespace quellbay {

// "Workers": workers ever owned counted.
class GWorkersObjective : public GObjective
{
public:
	bool isComplete(const IObjectiveLevel& level) override;
	std::wstring infoText(bool full) const override;
	std::wstring progressText(const IObjectiveLevel& level) const override;
	std::wstring hintText() const override { return L"%GamePlay_CompleteHintWorkers%"; }
	void read(korvix::io::IXMLReader* reader) override;

	int32_t getValue() const { return Value; }

private:
	int32_t Value = 0;
};

} // namespace quellbay
