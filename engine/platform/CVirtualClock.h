#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/platform/ISystemClock.h"

#include <cstdint>

namespace korvix {

// The application's millisecond clock: follows real time while it runs and
// stands still while stopped. getTime() answers the time of the last tick.
class CVirtualClock : public CRefCounted
{
public:
	explicit CVirtualClock(platform::ISystemClock* source);

	// Takes the real time.
	void tick();
	uint32_t getTime() const;
	void setTime(uint32_t time);
	void start();
	void stop();
	bool isStopped() const { return Stopped; }
	uint32_t getRealTime() const;

private:
	CSmartPointer<platform::ISystemClock> Source;
	uint32_t StaticRealTime = 0;
	// virtual time = real time - Offset while running
	uint32_t Offset = 0;
	uint32_t TimeWhenStopped = 0;
	bool Stopped = false;
};

} // namespace korvix
