#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>
#include <string>

namespace quellbay {

// The twelve achievement counters of the active player with their fixed
// thresholds, the texts and icon of each achievement, and their place in the
// player's profile ("AchievementsProgress"). Indices run from 0 to 11; any
// other answers 0, false or an empty text.
class GAchievementsTracker : public korvix::CRefCounted
{
public:
	static constexpr int Count = 12;

	GAchievementsTracker();

	// Every counter 0 but the first, which is 1.
	void reset();

	int32_t getThreshold(int index) const;
	int32_t getProgress(int index) const;
	// Adds n (counters 7 to 9 take n instead: they keep a level's value).
	// True when this call made the counter reach its threshold. Kept at the
	// int range.
	bool addProgress(int index, int32_t n);

	// "scenes/images/Achievements/Icon{n}.png" for achievement n = index + 1.
	std::string getIconPath(int index) const;
	// "%Achievements_{n}Name%", "%Achievements_{n}DescBefore%" (not earned
	// yet), "%Achievements_{n}DescAfter%".
	std::wstring getNameKey(int index) const;
	std::wstring getDescriptionBeforeKey(int index) const;
	std::wstring getDescriptionAfterKey(int index) const;

	// Resets, then takes the text's integers in order into counters 0, 1, ...
	// (at most twelve; exact and kept at the int range). Counters without a
	// number keep their reset values.
	void loadProgress(const std::string& text);
	// The counters in decimal joined by ";".
	std::string getProgressText() const;
	// Writes the text into the active player's profile and saves the profile
	// file; false without an active player or when the file was not written.
	bool saveProgress() const;

private:
	static bool isIndex(int index) { return index >= 0 && index < Count; }
	std::wstring textKey(int index, const char* part) const;

	int32_t Progress[Count] = {};
};

} // namespace quellbay
