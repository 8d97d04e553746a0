#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellbay {

// The ";"-separated integers that a profile keeps per level ("Scores",
// "Times"). Reading is forgiving: a digit or "-" starts a number (fraction and
// exponent included, then cut toward zero), anything else separates. The list
// is bounded, so a profile value never sizes it beyond MaxEntries.
class GProfileNumberList
{
public:
	// Far above the number of levels on the map.
	static constexpr int32_t MaxEntries = 256;

	// At most MaxEntries numbers; an empty text gives an empty list.
	static std::vector<int32_t> read(const std::wstring& text);
	// Decimal, joined with ";" and no blanks.
	static std::wstring write(const std::vector<int32_t>& numbers);
	// An index that a list may hold: 0 to MaxEntries - 1.
	static bool isIndexInRange(int32_t index) { return index >= 0 && index < MaxEntries; }
	// Appends zeros until the index exists; false, the list untouched, for an
	// index out of range.
	static bool extendTo(std::vector<int32_t>& numbers, int32_t index);
};

} // namespace quellbay
