#include "engine/app/CApplication.h"
#include "game/app/GSteppedClock.h"
#include "tests/support/CFakePlatform.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;

TEST(GSteppedClockTest, OnlyAWaitMovesTheTimeBySpeedTimesTenMilliseconds)
{
	GSteppedClock clock;
	const uint32_t start = clock.getRealTime();
	EXPECT_EQ(clock.getRealTime(), start) << "reading takes no time";
	clock.sleep(0);
	EXPECT_EQ(clock.getRealTime(), start);
	clock.sleep(1);
	EXPECT_EQ(clock.getRealTime(), start + 10);
	clock.sleep(200);
	EXPECT_EQ(clock.getRealTime(), start + 20) << "whatever the wait asks for";
	const int speeds[][2] = {{7, 7}, {20, 20}, {21, 20}, {0, 1}, {-3, 1}};
	for (const auto& speed : speeds) {
		clock.setSpeed(speed[0]);
		EXPECT_EQ(clock.getSpeed(), speed[1]);
		const uint32_t before = clock.getRealTime();
		clock.sleep(1);
		EXPECT_EQ(clock.getRealTime() - before, static_cast<uint32_t>(speed[1] * 10));
	}
}

// The main loop on the stepped clock: one frame's update for each of its waits,
// made up in 10 ms steps at the highest speed.
TEST(GSteppedClockTest, TheMainLoopMovesItOneFrameAWait)
{
	for (int speed : {1, 20}) {
		SCOPED_TRACE(speed);
		auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
		auto clock = CSmartPointer<GSteppedClock>::adopt(new GSteppedClock());
		clock->setSpeed(speed);
		SApplicationParameters parameters;
		parameters.WindowSystem = windows.get();
		parameters.Clock = clock.get();
		auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		application->setUpdateStep(10);
		application->setMinFrameTime(10);
		application->beginLoop();
		const uint32_t start = application->getTimer()->getTime();
		for (int pass = 0; pass < 100; ++pass)
			application->runPass();
		// every second pass waits, and each wait is one frame of speed x 10 ms
		EXPECT_EQ(application->getTimer()->getTime() - start, static_cast<uint32_t>(50 * speed * 10));
	}
}

} // namespace
} // namespace quellbay
