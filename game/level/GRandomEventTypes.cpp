/*
 * Turns the Type text of a random event into a new object of the matching class. The lookup walks
 * a fixed table from the top, compares the whole text and calls the creating function of the first
 * row that fits; a text without a row gives null.
 */
#include "game/level/GBuildingRandomRequest.h"
#include "game/level/GLetterRandomRequest.h"
#include "game/level/GRandomEvent.h"
#include "game/level/GRegularWeatherEffectRequest.h"

#include <string>
#include <vector>

namespace quellbay {

namespace {

struct SRandomEventType
{
	const wchar_t* Type;
	GRandomEvent* (*Create)();
};

// Gives every event class a creating function of the same signature, so that one table column can
// hold them all.
template <class TEvent>
GRandomEvent* createEventOf()
{
	return new TEvent();
}

// One row per random-event class.
const std::vector<SRandomEventType>& randomEventTypes()
{
	// Built on the first call and shared by later ones.
	static const std::vector<SRandomEventType> types = {
		{L"OneTimeSellBuildingRequest", &createEventOf<GOneTimeSellBuildingRequest>},
		{L"RegularSellBuildingRequest", &createEventOf<GRegularSellBuildingRequest>},
		{L"OneTimeBrokenBuildingRequest", &createEventOf<GOneTimeBrokenBuildingRequest>},
		{L"RegularBrokenBuildingRequest", &createEventOf<GRegularBrokenBuildingRequest>},
		{L"OneTimeDirtyBuildingRequest", &createEventOf<GOneTimeDirtyBuildingRequest>},
		{L"RegularDirtyBuildingRequest", &createEventOf<GRegularDirtyBuildingRequest>},
		{L"OneTimeCafeBuildingRequest", &createEventOf<GOneTimeCafeBuildingRequest>},
		{L"RegularCafeBuildingRequest", &createEventOf<GRegularCafeBuildingRequest>},
		{L"OneTimeLetterRequest", &createEventOf<GOneTimeLetterRequest>},
		{L"RegularLetterRequest", &createEventOf<GRegularLetterRequest>},
		{L"RegularWeatherEffectRequest", &createEventOf<GRegularWeatherEffectRequest>},
	};
	return types;
}

} // namespace

// The caller has to take over the returned object; GRandomEvents::load adopts it at once.
GRandomEvent* createRandomEvent(const std::wstring& type)
{
	for (const SRandomEventType& row : randomEventTypes()) {
		// The comparison is exact, so upper and lower case matter.
		if (type == row.Type)
			return row.Create();
	}
	return nullptr;
}

} // namespace quellbay
