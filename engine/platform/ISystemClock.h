#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>

namespace korvix::platform {

// Real time and sleeping; tests inject their own.
class ISystemClock : public CRefCounted
{
public:
	// Milliseconds since an arbitrary start, wrapping at 2^32.
	virtual uint32_t getRealTime() = 0;
	virtual void sleep(uint32_t milliseconds) = 0;
};

// The steady clock of the process; the caller owns it.
ISystemClock* createSystemClock();

} // namespace korvix::platform
