/*
 * Queues posted events and routes them to their listeners one by one when drained.
 */
#include "tests/support/CStubNodeOwner.h"

namespace korvix::test {

void CStubNodeOwner::postEvent(IEventListener* listener, int mode, CEvent* event)
{
	if (!listener || !event)
		return;
	++PostCount;
	SQueued entry{CSmartPointer<IEventListener>(listener), mode, CSmartPointer<CEvent>(event)};
	// With A and B posted outside, the queue is B, A; if delivering A posts C, it becomes B, C,
	// and C goes out before B.
	if (Draining)
		Queue.push_back(std::move(entry));
	else
		Queue.push_front(std::move(entry));
}

size_t CStubNodeOwner::drain(size_t limit)
{
	// A delivery may drop the last other reference to this owner, so it holds itself until the
	// loop is done.
	CSmartPointer<CStubNodeOwner> self(this);
	// A drain called from inside a delivery must leave the flag set for the outer one.
	const bool outer = !Draining;
	Draining = true;
	size_t delivered = 0;
	// The limit ends a chain of events that keep posting new ones; what is left stays queued.
	while (!Queue.empty() && delivered < limit) {
		SQueued entry = std::move(Queue.back());
		Queue.pop_back();
		entry.Listener->route(entry.Mode, entry.Event.get());
		++delivered;
	}
	if (outer)
		Draining = false;
	return delivered;
}

bool CStubNodeOwner::onTick(uint32_t)
{
	drain();
	return true;
}

} // namespace korvix::test
