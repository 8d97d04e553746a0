#pragma once

#include "engine/core/NameId.h"
#include "game/level/GHistoryRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quellbay {

class GBuildingConfiguration;

// What an objective reads of one building place.
struct SObjectivePlace
{
	// the place's node name
	korvix::NameId Name;
	bool Owned = false;
	bool ForSale = false;
	int32_t State = 0;
	int32_t Problem = 0;
	// lent; either may be null
	const GBuildingConfiguration* Configuration = nullptr;
	const GBuildingConfiguration* PreviousConfiguration = nullptr;
	float IncomeBonus = 0.f;
	// the guests it serves with its configuration
	int32_t ServedGuests = 0;
	// bit i: feature i is active (indices 0 to 31)
	uint32_t ActiveFeatures = 0;

	bool isFeatureActive(int32_t index) const
	{
		return index >= 0 && index < 32 && (ActiveFeatures & (1u << index)) != 0;
	}
	// The configuration the objectives count: the previous one while the
	// place is being built or upgraded; null while it is being demolished.
	const GBuildingConfiguration* countedConfiguration() const;
};

// The level as its objectives read it; the play field implements it.
class IObjectiveLevel
{
public:
	virtual ~IObjectiveLevel() = default;
	virtual float getMoney() const = 0;
	virtual float getIncome() const = 0;
	virtual int32_t getWorkersTotal() const = 0;
	virtual int32_t getGuests() const = 0;
	virtual const std::vector<GHistoryRecord>& getHistory() const = 0;
	virtual size_t getObjectivePlaceCount() const = 0;
	virtual SObjectivePlace getObjectivePlace(size_t index) const = 0;
};

} // namespace quellbay
