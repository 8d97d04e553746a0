#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>

namespace korvix {

class CTimerManager;

// Something a timer manager calls every interval. A class that is also a node
// derives from it, so both share one reference count.
class ITimerListener : public virtual CRefCounted
{
public:
	~ITimerListener() override;

	// Called with the interval each time one has passed; false ends the timer.
	virtual bool onTick(uint32_t milliseconds) = 0;

	// Read again after every tick, so a timer may change it in onTick.
	uint32_t getInterval() const { return Interval; }
	void setInterval(uint32_t milliseconds) { Interval = milliseconds; }

	// The manager that runs the timer (borrowed); null for none.
	CTimerManager* getTimerManager() const { return Manager; }
	// Leaves the present manager and joins the new one (null: none).
	void setTimerManager(CTimerManager* manager);

private:
	friend class CTimerManager;

	uint32_t Interval = 0;
	CTimerManager* Manager = nullptr;
};

} // namespace korvix
