/*
 * Holds the target from activation and, on update, posts it the request a subclass builds from the
 * two name lists taken from the XML; with no target, no request is created.
 */
#include "game/play/GGenerateRequestAction.h"

#include "game/level/GGameEventPosting.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGenerateRequestAction, GTutorialAction, (void)map)

void GGenerateRequestAction::activate(IEventListener* target) { Target = target; }

void GGenerateRequestAction::update(int32_t)
{
	if (Target)
		sendGameEvent(Target.get(), createRequest(BuildingTypes, PlaceNames));
}

void GGenerateRequestAction::read(io::IXMLReader* reader)
{
	BuildingTypes = readNames(reader, L"BuildingTypes");
	PlaceNames = readNames(reader, L"PlaceNames");
}

} // namespace quellbay
