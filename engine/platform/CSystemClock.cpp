/*
 * Measures milliseconds from the clock's own construction on the steady clock, so changes of the
 * system's date do not move it, and sleeps by blocking the calling thread.
 */
#include "engine/platform/ISystemClock.h"

#include <chrono>
#include <thread>

namespace korvix::platform {

namespace {

class CSystemClock : public ISystemClock
{
public:
	uint32_t getRealTime() override
	{
		const auto elapsed = std::chrono::steady_clock::now() - Start;
		// The cast keeps the low 32 bits: after about 49.7 days the count starts again at 0, and
		// unsigned differences stay right across that.
		return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
	}

	void sleep(uint32_t milliseconds) override
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
	}

private:
	std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
};

} // namespace

ISystemClock* createSystemClock() { return new CSystemClock(); }

} // namespace korvix::platform
