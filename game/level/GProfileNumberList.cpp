/*
 * Converts a profile's number list from text to integers and back, and lengthens it on demand.
 */
#include "game/level/GProfileNumberList.h"

#include "engine/core/NumberScan.h"

namespace quellbay {

using namespace korvix;

std::vector<int32_t> GProfileNumberList::read(const std::wstring& text)
{
	// The buffer's fixed size is the limit: numbers past MaxEntries are not read.
	std::vector<double> scanned(MaxEntries);
	const size_t found = scanNumbersW(text, scanned.data(), scanned.size());
	std::vector<int32_t> numbers;
	numbers.reserve(found);
	for (size_t i = 0; i < found; ++i)
		numbers.push_back(saturateToInt(scanned[i]));
	return numbers;
}

std::wstring GProfileNumberList::write(const std::vector<int32_t>& numbers)
{
	std::wstring text;
	for (size_t i = 0; i < numbers.size(); ++i) {
		if (i > 0)
			text += L';';
		text += std::to_wstring(numbers[i]);
	}
	return text;
}

bool GProfileNumberList::extendTo(std::vector<int32_t>& numbers, int32_t index)
{
	if (!isIndexInRange(index))
		return false;
	// Index 4 on a list of 2 appends three zeros, giving size 5; a longer list is kept.
	if (numbers.size() <= static_cast<size_t>(index))
		numbers.resize(static_cast<size_t>(index) + 1, 0);
	return true;
}

} // namespace quellbay
