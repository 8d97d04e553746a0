#include "game/level/GRandomEvent.h"

#include <string>
#include <vector>

namespace quellbay {

namespace {

struct SRandomEventType
{
	const wchar_t* Type;
	GRandomEvent* (*Create)();
};

// One row per random-event class, added with the class.
const std::vector<SRandomEventType>& randomEventTypes()
{
	static const std::vector<SRandomEventType> types = {};
	return types;
}

} // namespace

GRandomEvent* createRandomEvent(const std::wstring& type)
{
	for (const SRandomEventType& row : randomEventTypes()) {
		if (type == row.Type)
			return row.Create();
	}
	return nullptr;
}

} // namespace quellbay
