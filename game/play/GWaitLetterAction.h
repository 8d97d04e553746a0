#pragma once

#include "game/play/GTutorialAction.h"

namespace quellbay {

class GGameEvent;

// Waits for a letter request to pass the level; the request goes on.
class GWaitLetterAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }

private:
	bool onLetterRequest(GGameEvent* event);

	bool Completed = false;
};

} // namespace quellbay
