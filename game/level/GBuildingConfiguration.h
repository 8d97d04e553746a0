#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GActiveFeature.h"
#include "game/level/GLevelModifiers.h"

#include <cstdint>
#include <string>
#include <vector>
#include <vector2d.h>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

class GLevelConfiguration;

// One kind of building at one level of its upgrade chain, or the empty place
// ("BuildingPlace"): texts, costs, job durations, income, guests, service,
// serve area, modifiers and features.
class GBuildingConfiguration : public korvix::CRefCounted
{
public:
	// Kinds with rules of their own.
	enum EType
	{
		ET_HOTEL = 0,        // guests scaled by GuestsCountM, money letters, breaks
		ET_DECORATION = 2,   // gets dirty
		ET_RESTORED = 3,     // from here up: restored when bought, features run as a task
		ET_AQUA_PARK = 7     // receives no AquaParkIncomeBonus
	};

	// A copy with every field; modifier lists are shared. One reference for the caller.
	GBuildingConfiguration* clone() const;

	// Reads the "Building" element the reader stands on into this configuration.
	void load(korvix::io::IXMLReader* reader);

	// Costs; with a level configuration its modifiers apply (WorkersCostA,
	// GuestsCountM), never below one worker.
	float getBuildMaterialsCost(const GLevelConfiguration* level) const;
	int32_t getBuildWorkersCost(const GLevelConfiguration* level) const;
	float getRepairMaterialsCost(const GLevelConfiguration* level) const;
	int32_t getRepairWorkersCost(const GLevelConfiguration* level) const;
	int32_t getDestroyWorkersCost(const GLevelConfiguration* level) const;
	int32_t getGuestsCount(const GLevelConfiguration* level) const;
	// The bonus a place showing this configuration gives the places in its
	// serve area: none while a job runs on it (placeState not 0), the broken
	// bonus while it has a problem.
	float getServeAreaIncomeBonus(int32_t placeState, int32_t placeProblem) const;

	const std::string& getDisplayName() const { return Data.DisplayName; }
	const std::wstring& getDescription() const { return Data.Description; }
	const std::wstring& getFullDescription() const { return Data.FullDescription; }
	float getPreviewScale() const { return Data.PreviewScale; }
	korvix::NameId getBuiltSoundCueName() const { return Data.BuiltSoundCueName; }
	korvix::NameId getSelectedSoundCueName() const { return Data.SelectedSoundCueName; }
	korvix::NameId getName() const { return Data.Name; }
	korvix::NameId getNextLevelName() const { return Data.NextLevelName; }
	int32_t getLevel() const { return Data.Level; }
	int32_t getType() const { return Data.Type; }
	korvix::NameId getButtonTemplate() const { return Data.ButtonTemplate; }
	float getBuildTime() const { return Data.BuildTime; }
	float getRepairTime() const { return Data.RepairTime; }
	float getDestroyTime() const { return Data.DestroyTime; }
	// 4 or 5; 0 when it serves no need
	int32_t getProvidedService() const { return Data.ProvidedService; }
	const irr::core::vector2df& getServeArea() const { return Data.ServeArea; }
	const irr::core::vector2df& getBoostedServeArea() const { return Data.BoostedServeArea; }
	float getServeAreaIncomeBonus() const { return Data.ServeAreaIncomeBonus; }
	float getBrokenServeAreaIncomeBonus() const { return Data.BrokenServeAreaIncomeBonus; }
	float getServeTime() const { return Data.ServeTime; }
	float getServiceTripTime() const { return Data.ServiceTripTime; }
	float getServeIncome() const { return Data.ServeIncome; }
	float getServeBoostedIncome() const { return Data.ServeBoostedIncome; }
	float getIncome() const { return Data.Income; }
	float getSellPrice() const { return Data.SellPrice; }
	float getCost() const { return Data.Cost; }
	// Null when it has none.
	GLevelModifiers* getLevelModifiers() const { return Data.LevelModifiers.get(); }
	const std::vector<GActiveFeature>& getActiveFeatures() const { return Data.ActiveFeatures; }
	// Null outside the list.
	const GActiveFeature* getActiveFeature(int32_t index) const;

private:
	struct SData
	{
		std::string DisplayName;
		std::wstring Description;
		std::wstring FullDescription;
		float PreviewScale = 0.75f;
		korvix::NameId BuiltSoundCueName;
		korvix::NameId SelectedSoundCueName;
		korvix::NameId Name;
		korvix::NameId NextLevelName;
		int32_t Level = 0;
		int32_t Type = 0;
		korvix::NameId ButtonTemplate;
		float BuildTime = 5000.f;
		float RepairTime = 2000.f;
		float DestroyTime = 1500.f;
		int32_t ProvidedService = 0;
		irr::core::vector2df ServeArea = irr::core::vector2df(0.f, 0.f);
		irr::core::vector2df BoostedServeArea = irr::core::vector2df(0.f, 0.f);
		float ServeAreaIncomeBonus = 0.f;
		float ServeTime = 2000.f;
		float ServiceTripTime = 2000.f;
		float ServeIncome = 0.f;
		float ServeBoostedIncome = 0.f;
		float Income = 0.f;
		float SellPrice = 0.f;
		float Cost = 0.f;
		korvix::CSmartPointer<GLevelModifiers> LevelModifiers;
		std::vector<GActiveFeature> ActiveFeatures;
		float BrokenServeAreaIncomeBonus = 0.f;
		float BuildMaterialsCost = 10.f;
		int32_t BuildWorkersCost = 1;
		float RepairMaterialsCost = 10.f;
		int32_t RepairWorkersCost = 1;
		int32_t DestroyWorkersCost = 1;
		int32_t GuestsCount = 0;
	};

	void readProperties(korvix::io::IXMLReader* reader);

	SData Data;
};

} // namespace quellbay
