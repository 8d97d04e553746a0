#pragma once

namespace korvix {

class CEvent;
class IEventListener;

// What a node needs of the manager that owns its tree: a queue for events that
// are delivered later, after the update. The scene manager implements it.
class INodeOwner
{
public:
	virtual ~INodeOwner() = default;

	// Takes a reference to the event (and to the listener) and later routes the
	// event to the listener with the mode.
	virtual void postEvent(IEventListener* listener, int mode, CEvent* event) = 0;
};

} // namespace korvix
