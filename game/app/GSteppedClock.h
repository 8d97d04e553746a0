#pragma once

#include "engine/platform/ISystemClock.h"

namespace quellbay {

// The clock of a scripted run: time stands still but for the main loop's
// waits for its next frame, each of which moves it on by speed x 10 ms, so
// every run makes the same frames however fast the machine is.
class GSteppedClock : public korvix::platform::ISystemClock
{
public:
	// The loop makes up at most this many steps of a wait.
	static constexpr int MaximumSpeed = 20;

	uint32_t getRealTime() override { return Now; }
	// Gives the other threads their turn; real time does not count here.
	void sleep(uint32_t milliseconds) override;

	// Clamped to 1 .. MaximumSpeed.
	void setSpeed(int speed);
	int getSpeed() const { return Speed; }

private:
	uint32_t Now = 1000;
	int Speed = 1;
};

} // namespace quellbay
