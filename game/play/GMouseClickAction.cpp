/*
 * Completes on a control click or a list press, whatever was hit. Completed is set before refuse()
 * is returned, so the click counts for the tutorial although the control does not get it.
 */
#include "game/play/GMouseClickAction.h"

#include "engine/scene/SceneEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GMouseClickAction, GTutorialAction,
	map.on(CEventControlActivated::TypeId, &GMouseClickAction::onControlActivated);
	map.on(CEventListItemPressed::TypeId, &GMouseClickAction::onListItemPressed))

bool GMouseClickAction::onControlActivated(CEventControlActivated*)
{
	Completed = true;
	return refuse();
}

bool GMouseClickAction::onListItemPressed(CEventListItemPressed*)
{
	Completed = true;
	return refuse();
}

} // namespace quellbay
