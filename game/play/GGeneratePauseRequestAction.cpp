/*
 * Posts a pause request on activation and its release on finish, keeping the target in between so
 * that both reach the same listener; without a target neither is posted.
 */
#include "game/play/GGeneratePauseRequestAction.h"

#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"

namespace quellbay {

using namespace korvix;

KORVIX_EVENT_MAP(GGeneratePauseRequestAction, GTutorialAction, (void)map)

void GGeneratePauseRequestAction::activate(IEventListener* target)
{
	Target = target;
	if (Target)
		sendGameEvent(Target.get(), new GPauseRequestEvent(true));
}

void GGeneratePauseRequestAction::finish()
{
	if (Target)
		sendGameEvent(Target.get(), new GPauseRequestEvent(false));
}

} // namespace quellbay
