/*
 * Completes on a press of an awaited list item and answers other item presses and control clicks
 * with refuse().
 */
#include "game/play/GListItemPressAction.h"

#include "engine/scene/SceneEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GListItemPressAction, GListItemAction,
	map.on(CEventListItemPressed::TypeId, &GListItemPressAction::onListItemPressed);
	map.on(CEventControlActivated::TypeId, &GListItemPressAction::onControlActivated))

const char* GListItemPressAction::missingFilterList() const
{
	if (getList().isEmpty())
		return "List";
	return getIndices().empty() ? "Indices" : nullptr;
}

bool GListItemPressAction::onListItemPressed(CEventListItemPressed* event)
{
	if (matches(event->getList(), event->getItemIndex())) {
		Completed = true;
		// False lets the matching press go on, so the list still reacts to it.
		return false;
	}
	return refuse();
}

bool GListItemPressAction::onControlActivated(CEventControlActivated*) { return refuse(); }

} // namespace quellbay
