#include "game/level/GObjective.h"

#include <vector>

namespace quellbay {

namespace {

struct SObjectiveType
{
	const wchar_t* Type;
	GObjective* (*Create)();
};

// One row per objective class, added with the class.
const std::vector<SObjectiveType>& objectiveTypes()
{
	static const std::vector<SObjectiveType> types = {};
	return types;
}

} // namespace

GObjective* createObjective(const std::wstring& type)
{
	for (const SObjectiveType& row : objectiveTypes()) {
		if (type == row.Type)
			return row.Create();
	}
	return nullptr;
}

} // namespace quellbay
