/*
 * Loads one shop upgrade from its element and answers whether it is bought, in force or offered.
 * The last two questions first turn the level index into an effective level number, which is then
 * compared with the limits read from the file.
 */
#include "game/level/GUpgrade.h"

#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"

#include <algorithm>

namespace quellbay {

namespace {

constexpr size_t MaxAllowances = 256;

int32_t readIntValue(korvix::io::IXMLReader* reader) { return reader->getAttributeValueAsInt(L"Value", 0); }

} // namespace

int32_t effectiveLevelNumber(int32_t levelIndex)
{
	const int64_t i = levelIndex;
	// Index 6 gives 6 - 7 / 8 = 6, index 7 gives 7 - 1 = 6 and index 8 gives 8 - 1 = 7, so a mini
	// game shares the number of the level before it. In 64 bits, i + 1 cannot overflow.
	return static_cast<int32_t>(i - (i + 1) / 8);
}

GUpgrade::GUpgrade() : LevelModifiers(korvix::CSmartPointer<GLevelModifiers>::adopt(new GLevelModifiers())) {}

bool GUpgrade::isBought(const std::vector<korvix::NameId>& boughtUpgrades) const
{
	// Price starts at 0, so a new upgrade whose element gives no price counts as bought.
	return Price == 0 || std::find(boughtUpgrades.begin(), boughtUpgrades.end(), Name) != boughtUpgrades.end();
}

bool GUpgrade::isInForce(bool bought, int32_t levelIndex) const
{
	return bought && effectiveLevelNumber(levelIndex) >= Level;
}

bool GUpgrade::isOffered(int32_t levelIndex) const
{
	// Widened so that subtracting 1 from the smallest int cannot overflow. The default of -1 gives
	// a limit of -2, which level index 0 already passes.
	return static_cast<int64_t>(effectiveLevelNumber(levelIndex)) >= static_cast<int64_t>(ObligatoryLevel) - 1;
}

void GUpgrade::load(korvix::io::IXMLReader* reader)
{
	// The loop only appends to these lists, so a second load would otherwise add to the first.
	AllowsBuilding.clear();
	AllowsBuildingFeature.clear();
	if (!reader || reader->isEmptyElement())
		return;
	bool tooMany = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Upgrade")
			return;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		const std::wstring& element = reader->getNodeName();
		if (element == L"LevelModifiers") {
			// The modifiers read this element themselves, so the skip at the end of the loop is
			// bypassed.
			LevelModifiers->load(reader);
			continue;
		}
		const bool allowance = element == L"AllowsBuilding" || element == L"AllowsBuildingFeature";
		// Both lists share one limit. This test has to come before the branches that append; other
		// elements are still read once the limit is reached.
		if (allowance && AllowsBuilding.size() + AllowsBuildingFeature.size() >= MaxAllowances) {
			if (!tooMany)
				korvix::getLogger()->log(
					("Upgrade '" + Name.toString() + "': too many allowances, the rest is left out").c_str(),
					korvix::ELL_WARNING);
			tooMany = true;
		} else if (element == L"Name") {
			Name = korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"Value")));
		} else if (element == L"Info") {
			Info = reader->getAttributeValue(L"Value");
		} else if (element == L"Price") {
			Price = readIntValue(reader);
		} else if (element == L"Level") {
			Level = readIntValue(reader);
		} else if (element == L"ObligatoryLevel") {
			ObligatoryLevel = readIntValue(reader);
		} else if (element == L"AllowsBuilding") {
			AllowsBuilding.push_back(korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"Value"))));
		} else if (element == L"AllowsBuildingFeature") {
			// 1-based in the file; a missing index gives -1
			const int64_t stored = static_cast<int64_t>(reader->getAttributeValueAsInt(L"FeatureIndex", 0)) - 1;
			// A FeatureIndex of 3 is stored as 2. The smallest int would drop below the int range,
			// so it is raised back to the minimum.
			AllowsBuildingFeature.push_back({korvix::NameId(korvix::toUtf8(reader->getAttributeValue(L"Building"))),
				static_cast<int32_t>(std::max<int64_t>(stored, INT32_MIN))});
		}
		korvix::io::skipElement(reader);
	}
}

} // namespace quellbay
