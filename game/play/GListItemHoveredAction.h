#pragma once

#include "game/play/GListItemAction.h"

namespace korvix {
class CEventListItemHovered;
}

namespace quellbay {

// Waits for the pointer on one of the items of the list; blocks nothing.
class GListItemHoveredAction : public GListItemAction
{
	KORVIX_DECLARE_EVENT_MAP()
private:
	bool onListItemHovered(korvix::CEventListItemHovered* event);
};

} // namespace quellbay
