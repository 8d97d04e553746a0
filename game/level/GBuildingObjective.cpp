/*
 * Gives the objectives about buildings their common attributes and place checks. read takes
 * everything from the attributes of the current element, and derived classes test places against
 * the result with the protected helpers.
 */
#include "game/level/GBuildingObjective.h"

#include "engine/io/IXMLReader.h"
#include "game/level/GObjectiveText.h"
#include "game/level/GRandomEventAttributes.h"
#include "game/level/IObjectiveLevel.h"

#include <algorithm>

namespace quellbay {

namespace {

constexpr int32_t StateWork = 3;

} // namespace

// The flag is ignored, so the full and the short form are the same text.
std::wstring GBuildingObjective::infoText(bool) const { return resolveObjectiveText(InfoStr); }

void GBuildingObjective::read(korvix::io::IXMLReader* reader)
{
	BuildingTypes = readNameList(reader, L"BuildingTypes");
	PlaceNames = readNameList(reader, L"PlaceNames");
	InfoStr = reader->getAttributeValue(L"InfoStr");
	Value = reader->getAttributeValueAsInt(L"Value", 0);
	// only exactly "true" asks for ownership
	MustOwn = reader->getAttributeValue(L"MustOwn") == L"true";
}

bool GBuildingObjective::listed(const std::vector<korvix::NameId>& names, korvix::NameId name)
{
	return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

bool GBuildingObjective::isWhole(const SObjectivePlace& place)
{
	// Only job state 3 is ruled out, so a place in state 2 still counts as whole; an objective
	// that minds state 2 has to test for it itself.
	return place.Owned && !place.ForSale && place.State != StateWork && place.Problem == 0;
}

} // namespace quellbay
