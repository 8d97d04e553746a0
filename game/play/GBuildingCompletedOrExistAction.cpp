/*
 * Completes a tutorial step in one of two ways, whichever comes first: update polls the target for
 * an owned building of a listed type, and the event handler hears a construction finish. Both set
 * the same flag, and nothing here clears it again.
 */
#include "game/play/GBuildingCompletedOrExistAction.h"

#include "engine/core/CScopedEvent.h"
#include "game/level/GGameEvents.h"
#include "game/play/GBuildingCompletedAction.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GBuildingCompletedOrExistAction, GTutorialAction,
	map.on(GConstructionFinishedEvent::TypeId, &GBuildingCompletedOrExistAction::onConstructionFinished))

void GBuildingCompletedOrExistAction::activate(IEventListener* target) { Target = target; }

void GBuildingCompletedOrExistAction::update(int32_t)
{
	// Without a target from activate there is nobody to ask, so only a finish event can complete
	// the step.
	if (!Target)
		return;
	CScopedEvent<GOwnedBuildingQueryEvent> query(BuildingTypes);
	// the target alone answers: the query is not a request to pass on
	Target->onEvent(query.get());
	if (query->isFound())
		Completed = true;
}

void GBuildingCompletedOrExistAction::read(io::IXMLReader* reader) { BuildingTypes = readNames(reader, L"BuildingTypes"); }

bool GBuildingCompletedOrExistAction::onConstructionFinished(GConstructionFinishedEvent* event)
{
	const NameId name = finishedBuildingName(event);
	if (!name.isEmpty() && contains(BuildingTypes, name))
		Completed = true;
	return false;
}

} // namespace quellbay
