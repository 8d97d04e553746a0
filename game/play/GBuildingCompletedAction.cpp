/*
 * Marks a tutorial step as done once construction has finished on a place whose configuration name
 * is in the list read from XML. The finish handler only observes and lets the event travel on,
 * while the control handler turns away one button by name and lets other clicks through.
 */
#include "game/play/GBuildingCompletedAction.h"

#include "engine/scene/SceneEvents.h"
#include "game/field/GBuildingNode.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GBuildingCompletedAction, GTutorialAction,
	map.on(GConstructionFinishedEvent::TypeId, &GBuildingCompletedAction::onConstructionFinished);
	map.on(CEventControlActivated::TypeId, &GBuildingCompletedAction::onControlActivated))

NameId finishedBuildingName(const GConstructionFinishedEvent* event)
{
	const GBuildingNode* place = asBuildingNode(event->getBuilding());
	const GBuildingConfiguration* configuration = place ? place->getConfiguration() : nullptr;
	return configuration ? configuration->getName() : NameId();
}

void GBuildingCompletedAction::read(io::IXMLReader* reader) { Buildings = readNames(reader, L"Buildings"); }

bool GBuildingCompletedAction::onConstructionFinished(GConstructionFinishedEvent* event)
{
	const NameId name = finishedBuildingName(event);
	// An empty name means the event led to no place or no configuration, so it must not match even
	// if the list holds an empty entry.
	if (!name.isEmpty() && contains(Buildings, name))
		Completed = true;
	return false;
}

bool GBuildingCompletedAction::onControlActivated(CEventControlActivated* event)
{
	const BaseNode* control = event->getControl();
	if (control && control->getName() == NameId("AbortButton"))
		return refuse();
	return false;
}

} // namespace quellbay
