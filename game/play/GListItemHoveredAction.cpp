/*
 * Completes when the pointer is on one of the awaited list items. The handler returns false in
 * every case, so the hover still reaches other listeners, and hovering another item later does not
 * undo the completion.
 */
#include "game/play/GListItemHoveredAction.h"

#include "engine/scene/SceneEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GListItemHoveredAction, GListItemAction,
	map.on(CEventListItemHovered::TypeId, &GListItemHoveredAction::onListItemHovered))

bool GListItemHoveredAction::onListItemHovered(CEventListItemHovered* event)
{
	if (matches(event->getList(), event->getItemIndex()))
		Completed = true;
	return false;
}

} // namespace quellbay
