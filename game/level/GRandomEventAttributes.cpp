/*
 * Turns the text attributes of a random event's element into ranges and name lists. Both range
 * readers start from a range of zeros, let the pair parser fill in the two ends, then pass the
 * result of their comparison to a helper that may log a warning. The helper never changes the
 * range.
 */
#include "game/level/GRandomEventAttributes.h"

#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/PropertyData.h"

#include <string>

namespace quellbay {

namespace {

void warnIfMaximumFirst(korvix::io::IXMLReader* reader, const wchar_t* attribute, bool maximumFirst)
{
	if (!maximumFirst)
		return;
	// Reads both attributes from the reader again, so the reader must still stand on the event's
	// element here.
	const std::string line = "Random events: " + korvix::toUtf8(reader->getAttributeValue(L"Type")) + " " +
		korvix::toUtf8(attribute) + " '" + korvix::toUtf8(reader->getAttributeValue(attribute)) +
		"' is written maximum first";
	korvix::getLogger()->log(line.c_str(), korvix::ELL_WARNING);
}

} // namespace

GTimeRange readTimeRange(korvix::io::IXMLReader* reader, const wchar_t* attribute)
{
	GTimeRange range;
	korvix::parseIntPairW(reader->getAttributeValue(attribute), range.Minimum, range.Maximum);
	// Ends 500 and 200 give a warning; 300 and 300 do not.
	warnIfMaximumFirst(reader, attribute, range.Maximum < range.Minimum);
	return range;
}

irr::core::vector2df readFloatRange(korvix::io::IXMLReader* reader, const wchar_t* attribute)
{
	irr::core::vector2df range;
	korvix::parseFloatPairW(reader->getAttributeValue(attribute), range.X, range.Y);
	warnIfMaximumFirst(reader, attribute, range.Y < range.X);
	return range;
}

std::vector<korvix::NameId> readNameList(korvix::io::IXMLReader* reader, const wchar_t* attribute)
{
	return korvix::splitList(korvix::toUtf8(reader->getAttributeValue(attribute)));
}

} // namespace quellbay
