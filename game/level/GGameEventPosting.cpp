/*
 * Delivers game events either queued through the poster or at once to a target. Both ways drop the
 * event at the end, even without a receiver, so callers must not use it afterwards unless they
 * hold a reference.
 */
#include "game/level/GGameEventPosting.h"

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/scene/BaseNode.h"

namespace quellbay {

void queueGameEventToParent(korvix::BaseNode* poster, korvix::CEvent* event)
{
	if (!event)
		return;
	if (poster)
		poster->queueEventToParent(korvix::ERM_SELF_THEN_UP, event);
	event->drop();
}

bool sendGameEvent(korvix::IEventListener* target, korvix::CEvent* event)
{
	if (!event)
		return false;
	bool consumed = false;
	if (target) {
		// a handler may release the target (a level being emptied)
		korvix::CSmartPointer<korvix::IEventListener> hold(target);
		// The chain above is tried only when the target itself returns false.
		consumed = target->onEvent(event) || target->sendUp(korvix::ERM_SELF_THEN_UP, event);
	}
	event->drop();
	return consumed;
}

} // namespace quellbay
