/*
 * Checks two environment variables that steer a run: one fixes the seed of the random stream, the
 * other asks for the null video driver. A scoped guard sets the variable before the game bed
 * starts, and the tests then compare the numbers drawn, the seed parsed or the driver requested.
 */
#include "engine/core/CRandom.h"
#include "game/app/GameTestSeams.h"
#include "tests/game/support/CGameBed.h"

#include <gtest/gtest.h>

#include <irrlicht.h>
#include <memory>
#include <vector>

namespace quellbay {
namespace {

using korvix::test::CScopedEnvironment;

// The first numbers of the random stream after a start at the clock's time,
// with the seed variable set to the text (null: unset).
std::vector<uint32_t> firstNumbersAfterStart(const char* seed, uint32_t clockTime)
{
	// Declared before the bed, so the variable is set during the start and until the bed is
	// destroyed.
	CScopedEnvironment environment("QUELLBAY_RANDOM_SEED", seed);
	test::CGameBed bed;
	// Set before init, since without a seed variable the start takes its seed from this time.
	bed.Clock->Now = clockTime;
	EXPECT_TRUE(bed.init());
	std::vector<uint32_t> numbers;
	for (int i = 0; i < 3; ++i)
		numbers.push_back(korvix::getRandom()->nextMT());
	return numbers;
}

TEST(GameTestSeamsTest, ASeededStartRepeatsWhateverTheClock)
{
	EXPECT_EQ(firstNumbersAfterStart("42", 1000), firstNumbersAfterStart("42", 987654));
	EXPECT_NE(firstNumbersAfterStart("42", 1000), firstNumbersAfterStart("43", 1000));
	// unset, the clock seeds it
	EXPECT_NE(firstNumbersAfterStart(nullptr, 1000), firstNumbersAfterStart(nullptr, 987654));
}

TEST(GameTestSeamsTest, OnlyAWholeNumberIsASeed)
{
	struct SCase
	{
		const char* Text;
		bool Taken;
		uint32_t Seed;
	};
	// 4294967295 is the largest 32-bit value, and one more is refused instead of wrapping to 0.
	// The long negative number would wrap to 1 in 64-bit unsigned arithmetic, so the sign itself
	// must be refused.
	const SCase cases[] = {
		{"42", true, 42}, {"0", true, 0}, {"4294967295", true, 4294967295u}, {"4294967296", false, 0},
		{"-1", false, 0}, {"-18446744073709551615", false, 0}, {"12x", false, 0}, {"", false, 0}, {nullptr, false, 0},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Text ? c.Text : "unset");
		CScopedEnvironment environment("QUELLBAY_RANDOM_SEED", c.Text);
		uint32_t seed = 7;
		EXPECT_EQ(getSeedOverride(seed), c.Taken);
		if (c.Taken) {
			EXPECT_EQ(seed, c.Seed);
		}
	}
}

TEST(GameTestSeamsTest, TheNullDriverWhenAsked)
{
	// The cast gives the null entry the same type as the strings, without which the list would not
	// compile.
	for (const char* value : {"null", "nullx", "nul", "opengl", "", static_cast<const char*>(nullptr)}) {
		SCOPED_TRACE(value ? value : "unset");
		CScopedEnvironment environment("QUELLBAY_VIDEO_DRIVER", value);
		test::CGameBed bed;
		ASSERT_TRUE(bed.init());
		// Null is tested first because a std::string must not be built from it.
		const bool forced = value && std::string(value) == "null";
		EXPECT_EQ(isNullVideoDriverForced(), forced);
		// the fake window system records the Irrlicht driver asked for
		ASSERT_FALSE(bed.Windows->CreatedDrivers.empty());
		EXPECT_EQ(bed.Windows->CreatedDrivers.back(), forced ? irr::video::EDT_NULL : irr::video::EDT_OPENGL);
		EXPECT_EQ(bed.game()->getCreationParameters().DriverType, forced ? 0 : 1);
	}
}

} // namespace
} // namespace quellbay
