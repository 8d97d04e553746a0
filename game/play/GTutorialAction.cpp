/*
 * Gives tutorial actions their defaults and the helpers they share. The virtual steps do nothing
 * until a subclass overrides them, and the event map adds no handler of its own, so a subclass
 * writes only the parts it needs. The static helpers turn attribute text into lists and answer a
 * click that is to be refused.
 */
#include "game/play/GTutorialAction.h"

#include "engine/app/CApplication.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/PropertyData.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

// more indices than any list shows
constexpr size_t MaxIndices = 1024;

} // namespace

KORVIX_EVENT_MAP(GTutorialAction, IEventListener, (void)map)

void GTutorialAction::activate(IEventListener*) {}

void GTutorialAction::update(int32_t) {}

void GTutorialAction::finish() {}

void GTutorialAction::read(io::IXMLReader*) {}

bool GTutorialAction::refuse()
{
	// Without a game application or a sound manager the refusal is silent, but the event is still
	// eaten.
	CApplication* application = gGameApplication ? gGameApplication->getApplication() : nullptr;
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(RefusedCue), false, 0);
	return true;
}

std::vector<NameId> GTutorialAction::readNames(io::IXMLReader* reader, const wchar_t* attribute)
{
	return splitList(toUtf8(reader->getAttributeValue(attribute)));
}

std::vector<int32_t> GTutorialAction::readIndices(io::IXMLReader* reader, const wchar_t* attribute)
{
	// The buffer's size is the bound on the scan, so a list longer than MaxIndices is cut there; a
	// number such as 2.9 then becomes index 2.
	std::vector<double> numbers(MaxIndices);
	const size_t count = scanNumbersW(reader->getAttributeValue(attribute), numbers.data(), numbers.size());
	std::vector<int32_t> indices;
	indices.reserve(count);
	for (size_t i = 0; i < count; ++i)
		indices.push_back(saturateToInt(numbers[i]));
	return indices;
}

bool GTutorialAction::contains(const std::vector<NameId>& names, NameId name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace quellbay
