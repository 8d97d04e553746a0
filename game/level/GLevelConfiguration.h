/*
 * Gathers what a level starts with and is governed by, and gives the rest of the game mostly read
 * access to it. An object starts with the defaults below, load then fills it from XML, and getters
 * hand out the results. Lists and ranges are returned by reference, and objectives and random
 * events as plain pointers, so the configuration must outlive their users. After loading, the time
 * and score limits can still be replaced through setters, and the modifier values are open to
 * change through a non-const getter.
 */
#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GLevelModifierValues.h"
#include "game/level/GObjectives.h"
#include "game/level/GPurchaseOption.h"
#include "game/level/GRandomEvents.h"

#include <cstdint>
#include <string>
#include <vector>
#include <vector2d.h>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// One level's settings from its "LevelConfiguration.xml", with what the code
// adds: the purchase offers, the rating thresholds and the modifier values
// the level recomputes.
class GLevelConfiguration : public korvix::CRefCounted
{
public:
	GLevelConfiguration();

	// Reads the file the reader is at: true at the end tag "Level", false
	// when the input ends first.
	bool load(korvix::io::IXMLReader* reader);

	// The threshold of rating level i; the last one past the end.
	int32_t getRatingThreshold(int32_t i) const;
	// Lists the thresholds by rating level, without the clamping that getRatingThreshold does.
	const std::vector<int32_t>& getRatingThresholds() const { return RatingThresholds; }

	const std::wstring& getName() const { return Name; }
	const std::wstring& getDescription() const { return Description; }
	// The integer at the start of Name; 0 when it starts with none.
	int32_t getLevelNumber() const { return LevelNumber; }
	int32_t getSettingIndex() const { return SettingIndex; }
	// Raw parts: users that make paths of them refuse "..", "/" and "\".
	const std::vector<std::string>& getUnlockLevels() const { return UnlockLevels; }
	const std::vector<korvix::NameId>& getAvailableBuildingsForBuild() const { return AvailableBuildingsForBuild; }
	// Compares whole NameIds in a linear search over the list.
	bool isBuildingAvailableForBuild(korvix::NameId name) const;
	// Lent: the configuration holds the object, which exists from construction on, even when the
	// XML has no such element.
	GObjectives* getObjectives() const { return Objectives.get(); }
	GRandomEvents* getRandomEvents() const { return RandomEvents.get(); }
	// s
	int32_t getLevelTime() const { return LevelTime; }
	// Replaces the loaded value, so it must be called after load, which could otherwise overwrite
	// it; the two score setters follow the same order.
	void setLevelTime(int32_t seconds) { LevelTime = seconds; }
	int32_t getScore() const { return Score; }
	void setScore(int32_t score) { Score = score; }
	int32_t getExpertScore() const { return ExpertScore; }
	void setExpertScore(int32_t score) { ExpertScore = score; }
	// s
	int32_t getDayLength() const { return DayLength; }
	float getInitMoney() const { return InitMoney; }
	float getInitRating() const { return InitRating; }
	float getInitMaterialsCount() const { return InitMaterialsCount; }
	int32_t getInitWorkersCount() const { return InitWorkersCount; }
	float getIncomeBonus1() const { return IncomeBonus1; }
	float getIncomeBonus2() const { return IncomeBonus2; }
	const std::vector<korvix::NameId>& getPyramidIncomeBonusPlaces() const { return PyramidIncomeBonusPlaces; }
	float getStationIncomeBonus1() const { return StationIncomeBonus1; }
	float getStationIncomeBonus2() const { return StationIncomeBonus2; }
	const std::vector<korvix::NameId>& getStationIncomeBonus1BuildingTypes() const
	{
		return StationIncomeBonus1BuildingTypes;
	}
	const std::vector<korvix::NameId>& getStationIncomeBonus2BuildingTypes() const
	{
		return StationIncomeBonus2BuildingTypes;
	}
	// (minimum, maximum) ms
	const irr::core::vector2df& getBuildingsSellTime() const { return BuildingsSellTime; }
	const irr::core::vector2df& getBuildingsBuyRequestTime() const { return BuildingsBuyRequestTime; }
	const irr::core::vector2df& getBuildingsBuyRequestTimeWaiting() const { return BuildingsBuyRequestTimeWaiting; }
	// A (minimum, maximum) pair of factors, unlike the ranges above, which are times.
	const irr::core::vector2df& getBuildingsBuyRequestPriceMultiplier() const
	{
		return BuildingsBuyRequestPriceMultiplier;
	}
	// Empty until the properties have been read, because the offers are added there and not in the
	// constructor.
	const std::vector<korvix::CSmartPointer<GPurchaseOption>>& getMaterialsOffers() const { return MaterialsOffers; }
	const std::vector<korvix::CSmartPointer<GPurchaseOption>>& getWorkersOffers() const { return WorkersOffers; }
	bool isRatingOn() const { return IsRatingOn; }
	bool isClockOn() const { return IsClockOn; }
	bool isBuildingLevelOn() const { return IsBuildingLevelOn; }
	bool isBuildingPlaceLuckinessOn() const { return IsBuildingPlaceLuckinessOn; }
	bool isSellOn() const { return IsSellOn; }
	bool isNotOwnedDecorationsDirty() const { return IsNotOwnedDecorationsDirty; }
	// The writable way in, which GLevelModifiers::applyAll uses to apply its modifiers; the const
	// overload serves readers.
	GLevelModifierValues& getModifierValues() { return ModifierValues; }
	const GLevelModifierValues& getModifierValues() const { return ModifierValues; }

private:
	// Expects the reader on the "Properties" element and also adds the purchase offers.
	void readProperties(korvix::io::IXMLReader* reader);
	void appendOffers();

	std::wstring Name;
	std::wstring Description;
	// -1 means that no properties have been read yet; afterwards a Name without a leading number
	// gives 0, so the two cases can be told apart.
	int32_t LevelNumber = -1;
	int32_t SettingIndex = 1;
	// Kept as text and not as NameId, with empty parts preserved, so a user has to expect empty
	// entries.
	std::vector<std::string> UnlockLevels;
	std::vector<korvix::NameId> AvailableBuildingsForBuild;
	// Set once in the constructor; load fills the same object rather than making a new one, so
	// pointers from getObjectives stay valid across it.
	korvix::CSmartPointer<GObjectives> Objectives;
	korvix::CSmartPointer<GRandomEvents> RandomEvents;
	int32_t LevelTime = -1;
	int32_t Score = 0;
	int32_t ExpertScore = 0;
	// One minute unless the level sets another length.
	int32_t DayLength = 60;
	float InitMoney = 0.f;
	float InitRating = 0.f;
	float InitMaterialsCount = 0.f;
	int32_t InitWorkersCount = 0;
	float IncomeBonus1 = 0.f;
	float IncomeBonus2 = 0.f;
	std::vector<korvix::NameId> PyramidIncomeBonusPlaces;
	float StationIncomeBonus1 = 0.f;
	float StationIncomeBonus2 = 0.f;
	std::vector<korvix::NameId> StationIncomeBonus1BuildingTypes;
	std::vector<korvix::NameId> StationIncomeBonus2BuildingTypes;
	// The float pair is stored as X = minimum and Y = maximum, here 10 to 60 seconds.
	irr::core::vector2df BuildingsSellTime = irr::core::vector2df(10000.f, 60000.f);
	irr::core::vector2df BuildingsBuyRequestTime = irr::core::vector2df(10000.f, 60000.f);
	irr::core::vector2df BuildingsBuyRequestTimeWaiting = irr::core::vector2df(10000.f, 20000.f);
	// By default the factor runs from 0.8 to 1, so a price of 1000 scaled by it lies between 800
	// and 1000.
	irr::core::vector2df BuildingsBuyRequestPriceMultiplier = irr::core::vector2df(0.8f, 1.f);
	std::vector<korvix::CSmartPointer<GPurchaseOption>> MaterialsOffers;
	std::vector<korvix::CSmartPointer<GPurchaseOption>> WorkersOffers;
	bool IsRatingOn = true;
	bool IsClockOn = true;
	bool IsBuildingLevelOn = true;
	bool IsBuildingPlaceLuckinessOn = true;
	bool IsSellOn = true;
	bool IsNotOwnedDecorationsDirty = false;
	// Starts at the neutral values through its own constructor. Nothing in load touches it, so
	// loading neither resets nor applies modifiers.
	GLevelModifierValues ModifierValues;
	// Filled with {0, 50} by the constructor. It must keep at least one entry, since
	// getRatingThreshold takes the last index from its size.
	std::vector<int32_t> RatingThresholds;
};

} // namespace quellbay
