/*
 * Counts progress towards the achievements and tells the caller at which call one is earned. The
 * counters live in memory: loading fills them from a text, and saving writes them as such a text
 * into the active player's profile. Adding progress does not save, so the caller has to do that.
 */
#include "game/level/GAchievementsTracker.h"

#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"

#include <climits>
#include <vector>

namespace quellbay {

namespace {

// One threshold per counter, in index order; the three large ones belong to the money counters.
constexpr int32_t Thresholds[GAchievementsTracker::Count] = {
	6, 3, 3, 3, 50, 150, 250, 2500000, 7500000, 10000000, 35, 30};

// the money counters hold the last value reported, the others add up
bool takesTheValue(int index) { return index >= 7 && index <= 9; }

int32_t saturatedSum(int32_t a, int32_t b)
{
	// Added in 64 bits, because a signed 32-bit overflow would be undefined.
	const int64_t sum = static_cast<int64_t>(a) + b;
	return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

} // namespace

GAchievementsTracker::GAchievementsTracker() { reset(); }

void GAchievementsTracker::reset()
{
	for (int32_t& counter : Progress)
		counter = 0;
	Progress[0] = 1;
}

int32_t GAchievementsTracker::getThreshold(int index) const { return isIndex(index) ? Thresholds[index] : 0; }

int32_t GAchievementsTracker::getProgress(int index) const { return isIndex(index) ? Progress[index] : 0; }

bool GAchievementsTracker::addProgress(int index, int32_t n)
{
	if (!isIndex(index))
		return false;
	const int32_t old = Progress[index];
	Progress[index] = takesTheValue(index) ? n : saturatedSum(old, n);
	// Compares the values before and after, so a counter already past its threshold stays silent:
	// with threshold 3, going from 2 to 4 gives true, from 4 to 5 false. A money counter that has
	// dropped below its threshold can give true again.
	return old < Thresholds[index] && Thresholds[index] <= Progress[index];
}

std::string GAchievementsTracker::getIconPath(int index) const
{
	if (!isIndex(index))
		return std::string();
	// File and text numbers start at 1, so index 0 uses "Icon1.png".
	return "scenes/images/Achievements/Icon" + std::to_string(index + 1) + ".png";
}

std::wstring GAchievementsTracker::textKey(int index, const char* part) const
{
	if (!isIndex(index))
		return std::wstring();
	return korvix::fromUtf8("%Achievements_" + std::to_string(index + 1) + part + "%");
}

std::wstring GAchievementsTracker::getNameKey(int index) const { return textKey(index, "Name"); }

std::wstring GAchievementsTracker::getDescriptionBeforeKey(int index) const { return textKey(index, "DescBefore"); }

std::wstring GAchievementsTracker::getDescriptionAfterKey(int index) const { return textKey(index, "DescAfter"); }

void GAchievementsTracker::loadProgress(const std::string& text)
{
	// Clears the previous player's counts, which a shorter text would otherwise leave in place.
	reset();
	const std::vector<int32_t> numbers = korvix::parseIntList(text, Count);
	for (size_t i = 0; i < numbers.size(); ++i)
		Progress[i] = numbers[i];
}

std::string GAchievementsTracker::getProgressText() const
{
	std::string text;
	for (int i = 0; i < Count; ++i) {
		if (i > 0)
			text += ';';
		text += std::to_string(Progress[i]);
	}
	return text;
}

bool GAchievementsTracker::saveProgress() const
{
	korvix::CProfile* profile = korvix::getProfileManager()->getActiveProfile();
	if (!profile)
		return false;
	profile->setString("AchievementsProgress", getProgressText());
	// a failed save is logged by the profile manager
	return profile->save();
}

} // namespace quellbay
