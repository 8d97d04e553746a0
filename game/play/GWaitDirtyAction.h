#pragma once

#include "game/play/GTutorialAction.h"

namespace quellbay {

class GGameEvent;

// Waits for a dirty-building request to pass the level; the request goes on.
class GWaitDirtyAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }

private:
	bool onDirtyRequest(GGameEvent* event);

	bool Completed = false;
};

} // namespace quellbay
