/*
 * Walks the level XML and hands each known element to its reader: the properties to
 * readProperties, the objectives and random events to the two objects made in the constructor. The
 * properties first go into a temporary container and are then taken over field by field, with the
 * purchase offers added from fixed tables along the way. Elements with other names are skipped
 * whole. If the input ends early, load reports failure but keeps what it has filled in so far. The
 * rating thresholds come from the constructor, not from the XML.
 */
#include "game/level/GLevelConfiguration.h"

#include "engine/core/NumberScan.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/CPropertyContainer.h"
#include "game/level/GPropertyBlockReader.h"

#include <algorithm>

namespace quellbay {

namespace {

// The fields go to the GPurchaseOption constructor in this order, and the table rows are filled by
// position, so a reordering here must be matched in both tables.
struct SOffer
{
	float Amount;
	float Price;
	float Time;
};

// The price per unit falls as the amount grows: 12500 / 125 is 100, while 250000 / 5000 is 50. The
// rows keep this order in MaterialsOffers.
constexpr SOffer MaterialsOfferTable[] = {
	{125.f, 12500.f, 5000.f},
	{250.f, 22500.f, 6000.f},
	{500.f, 40000.f, 7000.f},
	{1000.f, 75000.f, 9000.f},
	{2500.f, 150000.f, 10000.f},
	{5000.f, 250000.f, 12000.f},
};

// Here too a larger offer is cheaper per unit: one worker costs 50000, four cost 150000, or 37500
// each.
constexpr SOffer WorkersOfferTable[] = {
	{1.f, 50000.f, 5000.f},
	{2.f, 90000.f, 7000.f},
	{3.f, 125000.f, 10000.f},
	{4.f, 150000.f, 12000.f},
};

// Every part between the ";", empty ones too, none trimmed.
std::vector<std::string> splitRaw(const std::string& text)
{
	std::vector<std::string> parts;
	size_t start = 0;
	// "a;;b" gives "a", "" and "b", and "a;" gives "a" and "". An empty text gives one empty part,
	// so the result never has zero entries.
	for (;;) {
		const size_t end = text.find(';', start);
		parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos)
			return parts;
		start = end + 1;
	}
}

} // namespace

// load calls through Objectives and RandomEvents without a null check, so both must exist from
// construction on.
GLevelConfiguration::GLevelConfiguration()
	: Objectives(korvix::CSmartPointer<GObjectives>::adopt(new GObjectives())),
	  RandomEvents(korvix::CSmartPointer<GRandomEvents>::adopt(new GRandomEvents())), RatingThresholds{0, 50}
{
}

int32_t GLevelConfiguration::getRatingThreshold(int32_t i) const
{
	// Negative levels count as 0, and this must come before the cast, which would turn -1 into a
	// huge index. With the thresholds {0, 50}, -3 gives 0, 1 gives 50 and 7 gives 50 as well. The
	// list must not be empty, or size() - 1 would wrap around.
	if (i < 0)
		i = 0;
	const size_t index = std::min(static_cast<size_t>(i), RatingThresholds.size() - 1);
	return RatingThresholds[index];
}

bool GLevelConfiguration::isBuildingAvailableForBuild(korvix::NameId name) const
{
	// An empty list makes no building available; it doesn't stand for "all allowed".
	return std::find(AvailableBuildingsForBuild.begin(), AvailableBuildingsForBuild.end(), name) !=
		AvailableBuildingsForBuild.end();
}

bool GLevelConfiguration::load(korvix::io::IXMLReader* reader)
{
	if (!reader)
		return false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Level")
			return true;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		const std::wstring& element = reader->getNodeName();
		// The root is entered rather than skipped, since the elements of interest are its
		// children; skipElement would pass over the entire level.
		if (element == L"Level")
			continue;
		// All name comparisons are done before a branch moves the reader on, so the element
		// reference isn't used after that.
		if (element == L"Properties")
			readProperties(reader);
		else if (element == L"Objectives")
			Objectives->load(reader);
		else if (element == L"RandomEvents")
			RandomEvents->load(reader);
		else
			korvix::io::skipElement(reader);
	}
	return false;
}

// Appends without clearing the lists, so every call adds another six material and four worker
// offers.
void GLevelConfiguration::appendOffers()
{
	for (const SOffer& offer : MaterialsOfferTable)
		MaterialsOffers.push_back(korvix::CSmartPointer<GPurchaseOption>::adopt(
			new GPurchaseOption(offer.Amount, offer.Price, offer.Time)));
	for (const SOffer& offer : WorkersOfferTable)
		WorkersOffers.push_back(korvix::CSmartPointer<GPurchaseOption>::adopt(
			new GPurchaseOption(offer.Amount, offer.Price, offer.Time)));
}

void GLevelConfiguration::readProperties(korvix::io::IXMLReader* reader)
{
	auto block = korvix::CSmartPointer<korvix::CPropertyContainer>::adopt(new korvix::CPropertyContainer());
	block->readXml(reader);
	// The block must be read before this line, because the label given to the property reader
	// contains the level's name.
	const GPropertyBlockReader properties(*block, "Level '" + block->getString("Name") + "'");
	properties.readTextW("Name", Name);
	// Taken from Name, so it has to follow the line that reads it.
	LevelNumber = korvix::strtol10W(Name);
	properties.readTextW("Description", Description);
	properties.readInt("SettingIndex", SettingIndex);
	// splitRaw returns at least one part even for an empty text, so the test keeps an absent
	// property from adding an entry.
	if (properties.has("UnlockLevels"))
		UnlockLevels = splitRaw(block->getString("UnlockLevels"));
	properties.readNameList("AvailableBuildingsForBuild", AvailableBuildingsForBuild);
	properties.readInt("LevelTime", LevelTime);
	properties.readInt("Score", Score);
	properties.readInt("ExpertScore", ExpertScore);
	properties.readInt("DayLength", DayLength);
	properties.readFloat("InitMoney", InitMoney);
	properties.readFloat("InitRating", InitRating);
	properties.readFloat("InitMaterialsCount", InitMaterialsCount);
	properties.readInt("InitWorkersCount", InitWorkersCount);
	properties.readFloat("IncomeBonus1", IncomeBonus1);
	properties.readFloat("IncomeBonus2", IncomeBonus2);
	properties.readNameList("PyramidIncomeBonusPlaces", PyramidIncomeBonusPlaces);
	properties.readFloat("StationIncomeBonus1", StationIncomeBonus1);
	properties.readFloat("StationIncomeBonus2", StationIncomeBonus2);
	properties.readNameList("StationIncomeBonus1BuildingTypes", StationIncomeBonus1BuildingTypes);
	properties.readNameList("StationIncomeBonus2BuildingTypes", StationIncomeBonus2BuildingTypes);
	properties.readVector2d("BuildingsSellTime", BuildingsSellTime);
	properties.readVector2d("BuildingsBuyRequestTime", BuildingsBuyRequestTime);
	properties.readVector2d("BuildingsBuyRequestTimeWaiting", BuildingsBuyRequestTimeWaiting);
	properties.readVector2d("BuildingsBuyRequestPriceMultiplier", BuildingsBuyRequestPriceMultiplier);
	appendOffers();
	properties.readBool("IsRatingOn", IsRatingOn);
	properties.readBool("IsClockOn", IsClockOn);
	properties.readBool("IsBuildingLevelOn", IsBuildingLevelOn);
	properties.readBool("IsBuildingPlaceLuckinessOn", IsBuildingPlaceLuckinessOn);
	properties.readBool("IsSellOn", IsSellOn);
	properties.readBool("IsNotOwnedDecorationsDirty", IsNotOwnedDecorationsDirty);
}

} // namespace quellbay
