#pragma once

#include "engine/core/ITimerListener.h"

#include <string>

namespace korvix {
class CEvent;
class CTimerManager;
class IEventListener;
namespace io {
class IXMLReader;
}
} // namespace korvix

namespace quellbay {

// A timer of the level that, after a drawn delay and maybe again and again,
// asks the level for something (a sale, a breakdown, a letter, weather). The
// "Type" of its "Event" element picks the class (see createRandomEvent).
class GRandomEvent : public korvix::ITimerListener
{
public:
	static constexpr uint32_t TickInterval = 500;

	GRandomEvent() { setInterval(TickInterval); }

	// Begins, or begins again: remembers the listener (borrowed: the level
	// stops its events before it goes) and joins the timer manager unless it
	// is registered with it already.
	virtual void start(korvix::IEventListener* listener, korvix::CTimerManager* timers);
	// Forgets the listener and leaves the timer manager.
	virtual void stop();
	// The attributes of the "Event" element the reader stands on.
	virtual void read(korvix::io::IXMLReader* reader) = 0;

	// A paused event keeps its countdowns.
	void setPaused(bool paused) { Paused = paused; }
	bool isPaused() const { return Paused; }
	korvix::IEventListener* getListener() const { return Listener; }

protected:
	// The attributes of the request this class posts.
	virtual void readRequest(korvix::io::IXMLReader* reader) = 0;
	// A new request with one reference for the caller.
	virtual korvix::CEvent* createRequest() const = 0;

	// Offers a new request to the listener, then to the listener's parents.
	void postRequest();

	// value - elapsed, kept at the lowest int: a countdown drawn from a range
	// near it must not wrap round to a long delay.
	static int32_t countDown(int32_t value, uint32_t elapsed);

private:
	bool Paused = false;
	korvix::IEventListener* Listener = nullptr;
};

// A new random event of that "Type" (exact case) with one reference for the
// caller; null for a Type without a class.
GRandomEvent* createRandomEvent(const std::wstring& type);

} // namespace quellbay
