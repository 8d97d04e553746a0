/*
 * Fills a building configuration from XML and answers questions about it, some of them adjusted by
 * a level's modifiers. load walks the children of the element, passes the Properties block to
 * readProperties and lets the modifier list and each feature load themselves from the same reader.
 * All fields live in the one Data struct, which the getters read and clone copies in a single
 * assignment. A pointer into the feature list lasts only until the next load, which empties that
 * list.
 */
#include "game/level/GBuildingConfiguration.h"

#include "engine/core/CLogger.h"
#include "engine/core/NumberScan.h"
#include "engine/io/IXMLReader.h"
#include "engine/properties/CPropertyContainer.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GPropertyBlockReader.h"

#include <cmath>

namespace quellbay {

namespace {

constexpr size_t MaxActiveFeatures = 32;

// Workers a job needs once the level's WorkersCostA is taken off: never below one.
int32_t workersAfterModifier(int32_t workers, const GLevelConfiguration* level)
{
	// Without a level the configured number comes back untouched, so the minimum of one worker
	// applies only when a level is given.
	if (!level)
		return workers;
	const float w = static_cast<float>(workers) - level->getModifierValues().WorkersCostA;
	// Written as a negation so that NaN, for which every comparison is false, also ends up as one
	// worker. With 3 workers and a WorkersCostA of 2.5, w is 0.5 and the result is 1.
	if (!(w >= 1.f))
		return 1;
	// A modifier may push the float past the int32_t range, where a plain cast would be undefined.
	return korvix::saturateToInt(w);
}

} // namespace

GBuildingConfiguration* GBuildingConfiguration::clone() const
{
	// Only Data is copied, so the new object keeps the reference count it was created with instead
	// of taking over this one's.
	auto* copy = new GBuildingConfiguration();
	copy->Data = Data;
	return copy;
}

const GActiveFeature* GBuildingConfiguration::getActiveFeature(int32_t index) const
{
	// The index is a feature's position in the file's order. The sign is tested before the cast,
	// since a negative number would turn into a huge size_t.
	if (index < 0 || static_cast<size_t>(index) >= Data.ActiveFeatures.size())
		return nullptr;
	return &Data.ActiveFeatures[static_cast<size_t>(index)];
}

float GBuildingConfiguration::getBuildMaterialsCost(const GLevelConfiguration*) const
{
	return Data.BuildMaterialsCost;
}

int32_t GBuildingConfiguration::getBuildWorkersCost(const GLevelConfiguration* level) const
{
	return workersAfterModifier(Data.BuildWorkersCost, level);
}

float GBuildingConfiguration::getRepairMaterialsCost(const GLevelConfiguration*) const
{
	return Data.RepairMaterialsCost;
}

// The level is not consulted here, so WorkersCostA changes building and demolition jobs but leaves
// repairs at the configured number.
int32_t GBuildingConfiguration::getRepairWorkersCost(const GLevelConfiguration*) const
{
	return Data.RepairWorkersCost;
}

int32_t GBuildingConfiguration::getDestroyWorkersCost(const GLevelConfiguration* level) const
{
	return workersAfterModifier(Data.DestroyWorkersCost, level);
}

int32_t GBuildingConfiguration::getGuestsCount(const GLevelConfiguration* level) const
{
	if (!level || Data.Type != ET_HOTEL)
		return Data.GuestsCount;
	// Computed in double, then rounded with halves going up: 5 guests with a GuestsCountM of 1.5
	// give 7.5, and floor(8.0) makes 8. Types other than ET_HOTEL never get this far and keep
	// their plain count.
	const double scaled = static_cast<double>(level->getModifierValues().GuestsCountM) * Data.GuestsCount;
	return korvix::saturateToInt(std::floor(scaled + 0.5));
}

float GBuildingConfiguration::getServeAreaIncomeBonus(int32_t placeState, int32_t placeProblem) const
{
	if (placeState != 0)
		return 0.f;
	return placeProblem != 0 ? Data.BrokenServeAreaIncomeBonus : Data.ServeAreaIncomeBonus;
}

void GBuildingConfiguration::load(korvix::io::IXMLReader* reader)
{
	// Only the modifiers and the features are reset here; the other fields are touched by
	// readProperties alone. This happens before the early return, so an empty element still clears
	// both.
	Data.LevelModifiers = korvix::CSmartPointer<GLevelModifiers>();
	Data.ActiveFeatures.clear();
	// An element without content has no end tag to stop at, so the loop below would run on into
	// the elements that follow.
	if (!reader || reader->isEmptyElement())
		return;
	bool tooManyFeatures = false;
	while (reader->read()) {
		const korvix::io::EXmlNode type = reader->getNodeType();
		if (type == korvix::io::EXML_ELEMENT_END && reader->getNodeName() == L"Building")
			break;
		if (type != korvix::io::EXML_ELEMENT)
			continue;
		const std::wstring& element = reader->getNodeName();
		if (element == L"Properties") {
			readProperties(reader);
		} else if (element == L"LevelModifiers") {
			// A further LevelModifiers element replaces the list read before it; the two are not
			// merged.
			Data.LevelModifiers = korvix::CSmartPointer<GLevelModifiers>::adopt(new GLevelModifiers());
			Data.LevelModifiers->load(reader);
		} else if (element == L"ActiveFeature") {
			if (Data.ActiveFeatures.size() >= MaxActiveFeatures) {
				// Warns once per load however many features are surplus. The Name in the message
				// is the one known so far, so it depends on the Properties block standing before
				// the features.
				if (!tooManyFeatures)
					korvix::getLogger()->log(
						("Building '" + Data.Name.toString() + "': too many ActiveFeature elements, the rest is left out")
							.c_str(),
						korvix::ELL_WARNING);
				tooManyFeatures = true;
				// Skipping the whole element keeps its children from being taken for children of
				// the building.
				korvix::io::skipElement(reader);
				continue;
			}
			// The feature is created in the list first and then loaded in place, which saves
			// copying it. Its place in the list is the index getActiveFeature takes.
			Data.ActiveFeatures.emplace_back();
			Data.ActiveFeatures.back().load(reader);
		} else {
			korvix::io::skipElement(reader);
		}
	}
	// Done after the loop because the Properties block may stand anywhere in the element. Both
	// coordinates must be zero: with a ServeArea of (3, 2), a boosted area of (0, 0) becomes (3,
	// 2), while (0, 1) stays as it is.
	if (Data.BoostedServeArea.X == 0.f && Data.BoostedServeArea.Y == 0.f)
		Data.BoostedServeArea = Data.ServeArea;
}

void GBuildingConfiguration::readProperties(korvix::io::IXMLReader* reader)
{
	auto block = korvix::CSmartPointer<korvix::CPropertyContainer>::adopt(new korvix::CPropertyContainer());
	block->readXml(reader);
	// The label takes the Name straight from the block, because Data.Name is filled only further
	// down.
	const GPropertyBlockReader properties(*block, "Building '" + block->getString("Name") + "'");
	properties.readText("DisplayName", Data.DisplayName);
	properties.readTextW("Description", Data.Description);
	properties.readTextW("FullDescription", Data.FullDescription);
	properties.readFloat("PreviewScale", Data.PreviewScale);
	properties.readName("BuiltSoundCueName", Data.BuiltSoundCueName);
	properties.readName("SelectedSoundCueName", Data.SelectedSoundCueName);
	properties.readName("Name", Data.Name);
	properties.readName("NextLevelName", Data.NextLevelName);
	properties.readInt("Level", Data.Level);
	properties.readInt("Type", Data.Type);
	properties.readName("ButtonTemplate", Data.ButtonTemplate);
	properties.readFloat("BuildTime", Data.BuildTime);
	properties.readFloat("RepairTime", Data.RepairTime);
	properties.readFloat("DestroyTime", Data.DestroyTime);
	properties.readInt("ProvidedService", Data.ProvidedService);
	// Any service but 4 and 5 is stored as 0, so a 3 in the file reads as no service.
	if (Data.ProvidedService != 4 && Data.ProvidedService != 5)
		Data.ProvidedService = 0;
	properties.readVector2d("ServeArea", Data.ServeArea);
	properties.readVector2d("BoostedServeArea", Data.BoostedServeArea);
	properties.readFloat("ServeAreaIncomeBonus", Data.ServeAreaIncomeBonus);
	properties.readFloat("ServeTime", Data.ServeTime);
	properties.readFloat("ServeIncome", Data.ServeIncome);
	properties.readFloat("ServeBoostedIncome", Data.ServeBoostedIncome);
	properties.readFloat("Income", Data.Income);
	properties.readFloat("SellPrice", Data.SellPrice);
	properties.readFloat("Cost", Data.Cost);
	properties.readFloat("BrokenServeAreaIncomeBonus", Data.BrokenServeAreaIncomeBonus);
	properties.readFloat("BuildMaterialsCost", Data.BuildMaterialsCost);
	properties.readInt("BuildWorkersCost", Data.BuildWorkersCost);
	properties.readFloat("RepairMaterialsCost", Data.RepairMaterialsCost);
	properties.readInt("RepairWorkersCost", Data.RepairWorkersCost);
	properties.readInt("DestroyWorkersCost", Data.DestroyWorkersCost);
	properties.readInt("GuestsCount", Data.GuestsCount);
}

} // namespace quellbay
