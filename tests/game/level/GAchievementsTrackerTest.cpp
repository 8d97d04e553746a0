/*
 * Pins down how the achievement tracker counts, names and stores its twelve counters. The tests
 * step counters with addProgress or fill them from text with loadProgress, then compare single
 * values or the whole list. The last test makes the full round: the counters become
 * semicolon-separated text, the text goes into the active player's profile, the profile is read
 * again and a second tracker loads it. Indexes outside 0 to 11 give zeros, empty texts or false.
 */
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "game/level/GAchievementsTracker.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

// Takes all counters in index order, so one comparison also catches a change in a counter the test
// did not touch.
std::vector<int32_t> counters(const GAchievementsTracker& tracker)
{
	std::vector<int32_t> values;
	for (int i = 0; i < GAchievementsTracker::Count; ++i)
		values.push_back(tracker.getProgress(i));
	return values;
}

} // namespace

TEST(GAchievementsTrackerTest, ThresholdsAreFixed)
{
	auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	// The loop below reads thresholds[i] without a bounds check, so a new counter needs its
	// threshold added here.
	const std::vector<int32_t> thresholds{6, 3, 3, 3, 50, 150, 250, 2500000, 7500000, 10000000, 35, 30};
	for (int i = 0; i < GAchievementsTracker::Count; ++i)
		EXPECT_EQ(tracker->getThreshold(i), thresholds[i]) << i;
	// a new player has the first counter at 1
	EXPECT_EQ(counters(*tracker), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Each step adds n (counters 7 to 9 take it) and answers whether this step
// made the counter reach its threshold.
TEST(GAchievementsTrackerTest, AddProgressAnswersTheCrossingOnly)
{
	struct SStep
	{
		int32_t N;
		// True only when the counter was below its threshold before the step and is at or above it
		// after: with threshold 6, going from 5 to 6 gives true, from 6 to 7 false.
		bool Reached;
		int32_t Progress;
	};
	// A counter can cross again after falling: 100 is below 7500000, so the next 7500000 answers
	// true. Sums are clamped at the int limits, so INT32_MAX plus 5 stays INT32_MAX, and adding
	// INT32_MIN to that gives -1.
	const struct
	{
		const char* Name;
		int Index;
		std::vector<SStep> Steps;
	} cases[] = {
		{"the first needs five more", 0, {{1, false, 2}, {3, false, 5}, {1, true, 6}, {1, false, 7}}},
		{"built buildings add up", 4, {{49, false, 49}, {1, true, 50}, {0, false, 50}, {10, false, 60}}},
		{"money counters take the value", 8, {{7000000, false, 7000000}, {8000000, true, 8000000},
											 {9000000, false, 9000000}, {100, false, 100}, {7500000, true, 7500000}}},
		{"exactly the threshold", 7, {{2500000, true, 2500000}}},
		{"the last money counter", 9, {{9999999, false, 9999999}, {10000000, true, 10000000}}},
		{"from 0 at once", 11, {{30, true, 30}}},
		{"levels completed", 10, {{34, false, 34}, {1, true, 35}}},
		{"a step back and over again", 1, {{3, true, 3}, {-1, false, 2}, {1, true, 3}}},
		{"kept at the int range", 6, {{INT32_MAX, true, INT32_MAX}, {5, false, INT32_MAX}, {INT32_MIN, false, -1}}},
		{"below the int range", 5, {{-2, false, -2}, {INT32_MIN, false, INT32_MIN}, {-1, false, INT32_MIN}}},
		{"outside the counters", 12, {{100, false, 0}}},
		{"before the counters", -1, {{100, false, 0}}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
		for (const SStep& step : c.Steps) {
			EXPECT_EQ(tracker->addProgress(c.Index, step.N), step.Reached) << step.N;
			EXPECT_EQ(tracker->getProgress(c.Index), step.Progress) << step.N;
		}
	}
	auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	EXPECT_EQ(tracker->getThreshold(12), 0);
	EXPECT_EQ(tracker->getThreshold(-1), 0);
}

TEST(GAchievementsTrackerTest, IconsAndTextKeysCountFromOne)
{
	auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	EXPECT_EQ(tracker->getIconPath(0), "scenes/images/Achievements/Icon1.png");
	EXPECT_EQ(tracker->getIconPath(11), "scenes/images/Achievements/Icon12.png");
	EXPECT_EQ(tracker->getNameKey(0), L"%Achievements_1Name%");
	EXPECT_EQ(tracker->getDescriptionBeforeKey(9), L"%Achievements_10DescBefore%");
	EXPECT_EQ(tracker->getDescriptionAfterKey(11), L"%Achievements_12DescAfter%");
	// The numbers in the paths and keys are index + 1, which would overflow for INT32_MAX, so the
	// range check has to come first.
	for (int index : {-1, 12, INT32_MAX}) {
		EXPECT_EQ(tracker->getIconPath(index), "") << index;
		EXPECT_EQ(tracker->getNameKey(index), L"") << index;
		EXPECT_EQ(tracker->getDescriptionBeforeKey(index), L"") << index;
		EXPECT_EQ(tracker->getDescriptionAfterKey(index), L"") << index;
	}
}

TEST(GAchievementsTrackerTest, LoadProgressReadsTwelveExactIntegers)
{
	// A sign counts only directly before a digit: --3 gives -3 and a lone - gives nothing. 1.9
	// fills two counters, with 1 and 9. 16777217 is 2^24 + 1, which a 32-bit float cannot hold, so
	// the numbers must not pass through one.
	const struct
	{
		const char* Name;
		const char* Text;
		std::vector<int32_t> Counters;
	} cases[] = {
		{"empty: the reset values", "", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"too few: the rest keep the reset values", "4;2", {4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"a first 0 stays 0", "0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"too many: the rest are ignored", "1;2;3;4;5;6;7;8;9;10;11;12;13;14",
			{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
		{"anything else separates", "a;b;7x-4 ;--3;-;+5", {7, -4, -3, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"a point separates too", "1.9;-2.5", {1, 9, -2, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"exact above the float's digits", "16777217;2147483647;-2147483648",
			{16777217, INT32_MAX, INT32_MIN, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"huge numbers are kept at the int range", "99999999999999999999;-99999999999999999999;3",
			{INT32_MAX, INT32_MIN, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
	};
	// One tracker serves all cases, so values left by one case would show in the next if loading
	// did not reset them.
	auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	for (const auto& c : cases) {
		// what an earlier player had is gone
		tracker->addProgress(5, 77);
		tracker->loadProgress(c.Text);
		EXPECT_EQ(counters(*tracker), c.Counters) << c.Name;
	}
}

TEST(GAchievementsTrackerTest, SaveProgressWritesTheActivePlayersProfile)
{
	test::CProfileBed profiles;
	auto tracker = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	tracker->addProgress(4, 12);
	tracker->addProgress(8, 7654321);
	tracker->addProgress(3, -2);
	const std::string text = "1;0;0;-2;12;0;0;0;7654321;0;0;0";
	EXPECT_EQ(tracker->getProgressText(), text);

	// without a player nothing is written anywhere
	EXPECT_FALSE(tracker->saveProgress());
	EXPECT_EQ(profiles.manager()->getCommonProfile()->get("AchievementsProgress"), nullptr);
	EXPECT_EQ(profiles.reloadActivePlayer(), nullptr);

	CProfile* player = profiles.addActivePlayer();
	ASSERT_TRUE(player);
	EXPECT_TRUE(tracker->saveProgress());
	EXPECT_EQ(player->getString("AchievementsProgress"), text);
	// and saved: the next run reads it back
	CProfile* saved = profiles.reloadActivePlayer();
	ASSERT_TRUE(saved);
	EXPECT_EQ(saved->getString("AchievementsProgress"), text);
	// A second tracker starts at the reset values, so matching counters can only come from the
	// saved text.
	auto next = CSmartPointer<GAchievementsTracker>::adopt(new GAchievementsTracker());
	next->loadProgress(saved->getString("AchievementsProgress"));
	EXPECT_EQ(counters(*next), counters(*tracker));
}
