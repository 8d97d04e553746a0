#pragma once

#include "game/play/GListItemAction.h"

namespace korvix {
class CEventControlActivated;
class CEventListItemPressed;
} // namespace korvix

namespace quellbay {

// Waits for a press on one of the items of the list; presses on other items and
// every control click are refused.
class GListItemPressAction : public GListItemAction
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	const char* missingFilterList() const override;

private:
	bool onListItemPressed(korvix::CEventListItemPressed* event);
	bool onControlActivated(korvix::CEventControlActivated* event);
};

} // namespace quellbay
