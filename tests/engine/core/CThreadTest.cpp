/*
 * Checks that a thread runs its body once, refuses a second start before it is joined, and no
 * longer counts as started after join().
 */
#include "engine/core/CThread.h"

#include <atomic>
#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(CThread, RunsItsBodyOnceAndRefusesASecondStart)
{
	std::atomic<int> runs{0};
	auto* thread = new CThread([](void* argument) { ++*static_cast<std::atomic<int>*>(argument); }, &runs);
	EXPECT_FALSE(thread->isStarted());
	ASSERT_TRUE(thread->start());
	EXPECT_FALSE(thread->start());
	thread->join();
	EXPECT_EQ(runs.load(), 1);
	EXPECT_FALSE(thread->isStarted());
	thread->drop();
}

} // namespace
} // namespace korvix
