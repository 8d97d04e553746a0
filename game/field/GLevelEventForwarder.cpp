/*
 * Passes events on to an uncounted target, or answers false once that is cleared.
 */
#include "game/field/GLevelEventForwarder.h"

#include "engine/core/CEvent.h"
#include "engine/core/CSmartPointer.h"

namespace quellbay {

using namespace korvix;

GLevelEventForwarder::GLevelEventForwarder(IEventListener* target) : Target(target)
{
	CategoryMask = 0xFFFFFFFFu;
}

bool GLevelEventForwarder::onEvent(CEvent* event)
{
	if (!Target)
		return false;
	// Keeps the target alive until its handler returns.
	CSmartPointer<IEventListener> hold(Target);
	return Target->onEvent(event);
}

} // namespace quellbay
