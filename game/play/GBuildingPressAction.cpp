/*
 * Filters clicks while a tutorial step waits for a building place: the clicked control is resolved
 * to a place, then to its configuration, whose name is checked against the list. A match passes on
 * unconsumed.
 */
#include "game/play/GBuildingPressAction.h"

#include "engine/scene/SceneEvents.h"
#include "game/field/GBuildingNode.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GBuildingPressAction, GTutorialAction,
	map.on(CEventControlActivated::TypeId, &GBuildingPressAction::onControlActivated);
	map.on(CEventListItemPressed::TypeId, &GBuildingPressAction::onListItemPressed))

void GBuildingPressAction::read(io::IXMLReader* reader) { BuildingTypes = readNames(reader, L"BuildingTypes"); }

bool GBuildingPressAction::onControlActivated(CEventControlActivated* event)
{
	const GBuildingNode* place = asBuildingNode(event->getControl());
	const GBuildingConfiguration* configuration = place ? place->getConfiguration() : nullptr;
	// A control that is no building place, or a place without configuration, falls through to
	// refuse.
	if (configuration && contains(BuildingTypes, configuration->getName())) {
		Completed = true;
		return false;
	}
	return refuse();
}

bool GBuildingPressAction::onListItemPressed(CEventListItemPressed*) { return true; }

} // namespace quellbay
