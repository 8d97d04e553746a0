#pragma once

#include "game/play/GTutorialAction.h"

namespace quellbay {

// Completes once "Time" ms of updates have passed; a "Time" of 0 completes at
// the first update.
class GTimedAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	void update(int32_t elapsedMs) override;
	bool isCompleted() const override { return RemainingMs <= 0; }
	void read(korvix::io::IXMLReader* reader) override;
	int32_t getRemainingMs() const { return RemainingMs; }

private:
	int32_t RemainingMs = 0;
};

} // namespace quellbay
