#pragma once

#include "engine/core/IEventListener.h"
#include "engine/core/ITimerListener.h"
#include "engine/core/SystemEvents.h"

#include <cstdint>
#include <vector>

namespace korvix {

// Runs timers on a clock of its own, advanced by the application's update
// events times a time scale. Timers may add and remove timers, themselves
// included, from their ticks: changes made during an update wait in pending
// lists until it ends.
class CTimerManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	CTimerManager();
	~CTimerManager() override;

	// Registers the timer once (null is ignored); its first tick is due one
	// interval after now. A timer added during an update first runs in the next.
	virtual void addTimer(ITimerListener* timer);
	virtual void removeTimer(ITimerListener* timer);
	virtual void setEnabled(bool enabled) { Enabled = enabled; }
	virtual bool isEnabled() const { return Enabled; }
	virtual void setTimeScale(float scale) { TimeScale = scale; }
	virtual float getTimeScale() const { return TimeScale; }
	// Advances the clock and calls every due timer once per whole interval.
	virtual void update(uint32_t elapsedMs);
	// Answers false: the update goes on to the other listeners.
	virtual bool onUpdateEvent(CEventSystemFlowUpdate* event);

	// The manager's clock, milliseconds.
	double getTime() const { return Clock; }
	// Registered timers, pending additions not counted.
	size_t getTimerCount() const { return Timers.size(); }

private:
	struct SEntry
	{
		CSmartPointer<ITimerListener> Timer;
		uint64_t Due = 0;
	};

	static SEntry* findEntry(std::vector<SEntry>& entries, const ITimerListener* timer);
	void fireDueTimers(uint32_t elapsedMs);
	void cleanUp();

	bool Enabled = true;
	float TimeScale = 1.f;
	// a double keeps whole milliseconds exact for far longer than any session
	double Clock = 0.0;
	unsigned UpdateDepth = 0;
	std::vector<SEntry> Timers;
	std::vector<SEntry> PendingAdditions;
	std::vector<ITimerListener*> PendingRemovals;
	// the timer in its tick, and whether it was registered again meanwhile
	ITimerListener* Ticking = nullptr;
	bool TickingRegisteredAgain = false;
};

} // namespace korvix
