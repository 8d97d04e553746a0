/*
 * Loads one path from XML: first the attributes of the element itself, then its points in file
 * order. Loading replaces the earlier points, and if the input ends before the closing tag, those
 * read so far remain.
 */
#include "game/level/GLevelPath.h"

#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/PropertyData.h"

namespace quellbay {

namespace {

constexpr size_t MaxPoints = 4096;

} // namespace

void GLevelPath::load(korvix::io::IXMLReader* reader)
{
	Points.clear();
	// Without a reader only the points are cleared; Id, times and cars keep their earlier values.
	if (!reader)
		return;
	Id = korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"ID")));
	korvix::parseIntPairW(reader->getAttributeValue(L"Time"), TimeMin, TimeMax);
	Cars = korvix::splitList(korvix::toUtf8(reader->getAttributeValue(L"Cars")));
	// Any text at all sets this, so b="0" counts as much as b="1"; only a missing or empty
	// attribute leaves it false.
	BothWays = !reader->getAttributeValue(L"b").empty();
	// Tested after the attributes, which an element without content can have too.
	if (reader->isEmptyElement())
		return;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Path")
			return;
		// every "p" up to the end tag counts, also one inside another element
		if (type != korvix::io::EXML_ELEMENT || reader->getNodeName() != L"p")
			continue;
		if (Points.size() >= MaxPoints) {
			if (!tooMany)
				korvix::getLogger()->log("Level path: too many points, the rest is left out", korvix::ELL_WARNING);
			tooMany = true;
			// Reading goes on to the end tag, so the reader is left behind the whole path: of 5000
			// points 4096 are kept.
			continue;
		}
		GLevelPathPoint point;
		const irr::core::vector2df position = korvix::parseVector2dW(reader->getAttributeValue(L"p"));
		point.X = position.X;
		point.Y = position.Y;
		point.D1 = reader->getAttributeValueAsFloat(L"d1", 0.f);
		point.D2 = reader->getAttributeValueAsFloat(L"d2", 0.f);
		Points.push_back(point);
	}
}

} // namespace quellbay
