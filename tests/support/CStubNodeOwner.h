#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/ITimerListener.h"
#include "engine/scene/INodeOwner.h"

#include <deque>

namespace korvix::test {

// Stands in for the scene manager's event queue. Events posted outside a
// drain go to the front, during a drain to the back; a drain takes from the
// back, so waiting events come oldest first and one posted during a delivery
// comes right after it. A queued event holds its listener. As a timer
// (interval 0) it drains on every update of its timer manager.
class CStubNodeOwner : public INodeOwner, public ITimerListener
{
public:
	void postEvent(IEventListener* listener, int mode, CEvent* event) override;
	// Delivers up to the limit; answers the number delivered.
	size_t drain(size_t limit = 10000);
	bool onTick(uint32_t milliseconds) override;

	size_t getQueuedCount() const { return Queue.size(); }
	// Every post, also those delivered already.
	size_t PostCount = 0;

private:
	struct SQueued
	{
		CSmartPointer<IEventListener> Listener;
		int Mode;
		CSmartPointer<CEvent> Event;
	};
	std::deque<SQueued> Queue;
	bool Draining = false;
};

} // namespace korvix::test
