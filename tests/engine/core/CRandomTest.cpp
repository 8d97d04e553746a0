#include "engine/core/CRandom.h"

#include "engine/core/CSingletonHolder.h"
#include "engine/core/CSmartPointer.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace korvix {
namespace {

// A generator of its own for each test, in the construction state; the
// process's generator is left alone.
class CRandomTest : public ::testing::Test
{
protected:
	CSmartPointer<CRandom> Random = CSmartPointer<CRandom>::adopt(new CRandom(CRandom::Local));
};

// Reference values worked out by hand from the recurrences.
TEST_F(CRandomTest, CarryStreamFromTheConstructionState)
{
	const uint32_t expected[] = {1455559574u, 658525170u, 2199448833u, 3677907755u, 2461958280u};
	for (const uint32_t value : expected)
		EXPECT_EQ(Random->next(), value);
}

TEST_F(CRandomTest, SeedingRestartsOnlyTheWHalf)
{
	Random->seedMT(12345);
	// z keeps its construction value, w is the seed
	EXPECT_EQ(Random->next(), 988719056u);
	EXPECT_EQ(Random->next(), 1341546046u);
	EXPECT_EQ(Random->next(), 2283771255u);
}

TEST_F(CRandomTest, TwisterStartsWithTheSeededWords)
{
	// the first outputs temper the seeded words themselves
	EXPECT_EQ(Random->nextMT(), 46662977u);   // tempered 5489
	EXPECT_EQ(Random->nextMT(), 1228475205u); // tempered second word
	Random->seedMT(12345);
	EXPECT_EQ(Random->nextMT(), 55453292u);
	Random->seedMT(0);
	EXPECT_EQ(Random->nextMT(), 0u);
}

TEST_F(CRandomTest, TwisterAfterTheFirstRegenerationIsMt19937)
{
	// past the seeded words the stream is the published generator's, whose
	// first output for 5489 is 3499211612 and 10000th is 4123659995
	Random->seedMT(5489);
	for (uint32_t i = 0; i < CRandom::StateSize; ++i)
		Random->nextMT();
	EXPECT_EQ(Random->nextMT(), 3499211612u);
	std::mt19937 reference(5489);
	reference();
	for (int i = 2; i < 10000; ++i)
		ASSERT_EQ(Random->nextMT(), reference()) << i;
	EXPECT_EQ(Random->nextMT(), 4123659995u);

	// the two streams are independent
	CRandom fresh(CRandom::Local);
	EXPECT_EQ(fresh.next(), 1455559574u);
}

TEST_F(CRandomTest, RangeFromTheCarryStream)
{
	// -5 + value mod 10 for the first three values
	EXPECT_EQ(Random->range(-5, 5), -1);
	EXPECT_EQ(Random->range(-5, 5), -5);
	EXPECT_EQ(Random->range(-5, 5), -2);
}

TEST_F(CRandomTest, ReversedRangeDrawsBetweenTheBounds)
{
	// 3 + value mod 7
	EXPECT_EQ(Random->range(10, 3), 3);
	EXPECT_EQ(Random->range(10, 3), 5);
	EXPECT_EQ(Random->range(10, 3), 4);
	for (int i = 0; i < 1000; ++i) {
		const int32_t value = Random->range(0, -100);
		ASSERT_GE(value, -100);
		ASSERT_LT(value, 0);
	}
}

TEST_F(CRandomTest, RangeBounds)
{
	const struct
	{
		int32_t Low, High;
	} ranges[] = {{0, 1}, {0, 2}, {-5, 5}, {100, 101}, {INT32_MIN, INT32_MAX}, {INT32_MAX - 3, INT32_MAX}};
	for (const auto& bounds : ranges) {
		for (int i = 0; i < 2000; ++i) {
			const int32_t value = Random->range(bounds.Low, bounds.High);
			ASSERT_GE(value, bounds.Low);
			ASSERT_LT(value, bounds.High);
		}
	}
	for (int i = 0; i < 100; ++i)
		ASSERT_EQ(Random->range(0, 1), 0);
}

TEST_F(CRandomTest, EqualBoundsLeaveTheStreamAlone)
{
	EXPECT_EQ(Random->range(7, 7), 7);
	EXPECT_EQ(Random->range(-3, -3), -3);
	EXPECT_EQ(Random->rangeFloat(2.0f, 2.0f), 2.0f);
	EXPECT_EQ(Random->next(), 1455559574u);
}

TEST_F(CRandomTest, FloatsFromTheCarryStream)
{
	EXPECT_FLOAT_EQ(Random->nextFloat(), 0.3388988673686981f);
	EXPECT_FLOAT_EQ(Random->nextFloat(), 0.15332484245300293f);

	const struct
	{
		float Low, High;
		float Expected[3];
	} cases[] = {
		{2.0f, 4.0f, {2.677797794342041f, 2.306649684906006f, 3.024198055267334f}},
		{-1.0f, 1.0f, {-0.32220226526260376f, -0.6933503150939941f, 0.024198174476623535f}},
		// reversed bounds stay between them
		{10.0f, 5.0f, {8.305505752563477f, 9.233375549316406f, 7.439504623413086f}},
	};
	for (const auto& entry : cases) {
		CRandom random(CRandom::Local);
		for (const float expected : entry.Expected)
			EXPECT_EQ(random.rangeFloat(entry.Low, entry.High), expected) << entry.Low << " " << entry.High;
	}
}

// The stream's top values, reached from seeded states: those that rounded to
// 1.0 answer the largest float below it, as does the value just under them.
TEST_F(CRandomTest, FloatsStayBelowOne)
{
	constexpr float BelowOne = 0x1.fffffep-1f;
	const struct
	{
		uint32_t Seed;
		int Draw;
		uint32_t StreamValue;
	} cases[] = {
		{1590953, 1500, 0xFFFFFFFFu}, // the top of the stream
		{30726, 581, 4294967274u},
		{593555, 133, 4294967168u},  // the lowest value that rounded up to 1.0
		{1483302, 865, 4294967167u}, // the highest that did not
	};
	for (const auto& entry : cases) {
		SCOPED_TRACE(entry.Seed);
		// seeding keeps z: each draw needs generators fresh from construction
		const auto reachDraw = [&](CRandom& random) {
			random.seedMT(entry.Seed);
			for (int i = 1; i < entry.Draw; ++i)
				random.next();
		};
		CRandom stream(CRandom::Local), floats(CRandom::Local), ranges(CRandom::Local);
		reachDraw(stream);
		reachDraw(floats);
		reachDraw(ranges);
		ASSERT_EQ(stream.next(), entry.StreamValue);
		EXPECT_EQ(floats.nextFloat(), BelowOne);
		// an index taken as floor(n x value) stays inside, also drawn from a range
		const float fromRange = ranges.rangeFloat(0.0f, 10.0f);
		EXPECT_LT(fromRange, 10.0f);
		EXPECT_EQ(static_cast<int>(std::floor(fromRange)), 9);
	}

	for (int i = 0; i < 100000; ++i) {
		const float value = Random->nextFloat();
		ASSERT_GE(value, 0.0f);
		ASSERT_LT(value, 1.0f);
	}
}

// In a child process: the generator it destroys must not be gone for the
// tests that run after it.
TEST(CRandomSingletonDeathTest, MadeInstanceIsTheProcessGenerator)
{
	const std::string style = GTEST_FLAG_GET(death_test_style);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			auto random = CSmartPointer<CRandom>::adopt(new CRandom());
			int failures = getRandom() == random.get() ? 0 : 1;
			random = nullptr;
			try {
				getRandom();
				failures += 2;
			} catch (const CDeadReferenceError&) {
			}
			// a new instance takes the place again
			auto next = CSmartPointer<CRandom>::adopt(new CRandom());
			failures += getRandom() == next.get() ? 0 : 4;
			std::exit(failures);
		},
		::testing::ExitedWithCode(0), "");
	GTEST_FLAG_SET(death_test_style, style);
}

TEST(CRandomSingletonTest, ALocalGeneratorLeavesTheProcessGeneratorAlone)
{
	CRandom* process = getRandom();
	{
		auto local = CSmartPointer<CRandom>::adopt(new CRandom(CRandom::Local));
		EXPECT_EQ(getRandom(), process);
	}
	EXPECT_EQ(getRandom(), process);
}

} // namespace
} // namespace korvix
