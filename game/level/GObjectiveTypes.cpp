/*
 * Turns a Type text into a new objective through a table of names and creator functions.
 * createObjective walks the rows and calls the creator of the first match; the caller then has to
 * fill the object with read. A further class needs its include and a row here.
 */
#include "game/level/GObjective.h"

#include "game/level/GConcurrentFeaturesObjective.h"
#include "game/level/GEachTypeBuildingsCountObjective.h"
#include "game/level/GGuestsCountObjective.h"
#include "game/level/GIncomeObjective.h"
#include "game/level/GMoneyObjective.h"
#include "game/level/GTypedBuildingsCountObjective.h"
#include "game/level/GTypedHistoryActionsObjective.h"
#include "game/level/GWorkersObjective.h"

#include <vector>

namespace quellbay {

namespace {

struct SObjectiveType
{
	const wchar_t* Type;
	GObjective* (*Create)();
};

// Gives the constructors of different classes one function pointer type, so that a row can hold
// them.
template <class TObjective>
GObjective* make()
{
	return new TObjective();
}

// One row per objective class.
const std::vector<SObjectiveType>& objectiveTypes()
{
	static const std::vector<SObjectiveType> types = {
		{L"Money", &make<GMoneyObjective>},
		{L"Income", &make<GIncomeObjective>},
		{L"Workers", &make<GWorkersObjective>},
		{L"GuestsCount", &make<GGuestsCountObjective>},
		{L"HaveTypedBuildingsCount", &make<GTypedBuildingsCountObjective>},
		{L"HaveEachTypeBuildingsCount", &make<GEachTypeBuildingsCountObjective>},
		{L"TypedHistoryActionsCount", &make<GTypedHistoryActionsObjective>},
		{L"HaveConcurrentFeatures", &make<GConcurrentFeaturesObjective>},
	};
	return types;
}

} // namespace

GObjective* createObjective(const std::wstring& type)
{
	for (const SObjectiveType& row : objectiveTypes()) {
		// type is a std::wstring, so this compares the text, not addresses.
		if (type == row.Type)
			return row.Create();
	}
	return nullptr;
}

} // namespace quellbay
