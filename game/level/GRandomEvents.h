#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/level/GRandomEvent.h"

#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// A level's random events in file order.
class GRandomEvents : public korvix::CRefCounted
{
public:
	~GRandomEvents() override;

	// Replaces the list by the "RandomEvents" element the reader stands on;
	// an Event of an unknown Type is left out with a warning.
	void load(korvix::io::IXMLReader* reader);

	void startAll(korvix::IEventListener* listener, korvix::CTimerManager* timers);
	void stopAll();
	void setPaused(bool paused);

	size_t getCount() const { return Events.size(); }
	// Lent; null outside the list.
	GRandomEvent* getEvent(size_t index) const { return index < Events.size() ? Events[index].get() : nullptr; }

private:
	std::vector<korvix::CSmartPointer<GRandomEvent>> Events;
};

} // namespace quellbay
