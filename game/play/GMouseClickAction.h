#pragma once

#include "game/play/GTutorialAction.h"

namespace korvix {
class CEventControlActivated;
class CEventListItemPressed;
} // namespace korvix

namespace quellbay {

// "Click anywhere to go on": the first control or list click completes it and
// is eaten, so the clicked control does not act.
class GMouseClickAction : public GTutorialAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	bool isCompleted() const override { return Completed; }

private:
	bool onControlActivated(korvix::CEventControlActivated* event);
	bool onListItemPressed(korvix::CEventListItemPressed* event);

	bool Completed = false;
};

} // namespace quellbay
