/*
 * Reads an active feature from its XML element: first the attributes, then the child elements up
 * to the closing "ActiveFeature" tag. The feature types gathered there answer the later type
 * queries.
 */
#include "game/level/GActiveFeature.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

#include <algorithm>

namespace quellbay {

namespace {

constexpr size_t MaxFeatureTypes = 64;

} // namespace

bool GActiveFeature::hasFeatureType(korvix::NameId type) const
{
	return std::find(FeatureTypes.begin(), FeatureTypes.end(), type) != FeatureTypes.end();
}

void GActiveFeature::load(korvix::io::IXMLReader* reader)
{
	FeatureTypes.clear();
	if (!reader)
		return;
	ButtonName = korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"ButtonName")));
	DurationTime = reader->getAttributeValueAsInt(L"DurationTime", 15000);
	// Must follow the line above, whose result is the default: a duration of 8000 with no recharge
	// time gives 8000 for both.
	RechargeTime = reader->getAttributeValueAsInt(L"RechargeTime", DurationTime);
	MoneyCost = reader->getAttributeValueAsFloat(L"MoneyCost", 0.f);
	Name = reader->getAttributeValue(L"Name");
	InfoText = reader->getAttributeValue(L"InfoText");
	ButtonInfoText = reader->getAttributeValue(L"ButtonInfoText");
	// An element without content has no closing tag for the loop to stop at.
	if (reader->isEmptyElement())
		return;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"ActiveFeature")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		if (reader->getNodeName() == L"LevelModifiers") {
			// The modifiers read their own element from the same reader, so this branch does not
			// go on to skipElement.
			LevelModifiers = korvix::CSmartPointer<GLevelModifiers>::adopt(new GLevelModifiers());
			LevelModifiers->load(reader);
			continue;
		}
		if (reader->getNodeName() == L"Feature") {
			if (FeatureTypes.size() < MaxFeatureTypes)
				FeatureTypes.push_back(korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"Type"))));
			else
				korvix::getLogger()->log("Active feature: too many Feature elements, the rest is left out",
					korvix::ELL_WARNING);
		}
		// Passes over the children of "Feature" and unknown elements, so nested tags are not taken
		// for this feature's own.
		korvix::io::skipElement(reader);
	}
}

} // namespace quellbay
