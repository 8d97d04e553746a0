/*
 * Completes a tutorial step when the clicked control's name is in the list, and returns false so
 * that this click still reaches its control.
 */
#include "game/play/GControlPressAction.h"

#include "engine/scene/BaseNode.h"
#include "engine/scene/SceneEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GControlPressAction, GTutorialAction,
	map.on(CEventControlActivated::TypeId, &GControlPressAction::onControlActivated);
	map.on(CEventListItemPressed::TypeId, &GControlPressAction::onListItemPressed))

void GControlPressAction::read(io::IXMLReader* reader) { Controls = readNames(reader, L"Controls"); }

bool GControlPressAction::onControlActivated(CEventControlActivated* event)
{
	const BaseNode* control = event->getControl();
	// The match is by name alone; an event without a control is refused like a wrong one.
	if (control && contains(Controls, control->getName())) {
		Completed = true;
		return false;
	}
	return refuse();
}

bool GControlPressAction::onListItemPressed(CEventListItemPressed*) { return true; }

} // namespace quellbay
