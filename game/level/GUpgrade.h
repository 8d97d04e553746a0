#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GLevelModifiers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// The level number a level index counts as: every eighth index is a mini
// game, so e(i) = i - (i + 1) / 8.
int32_t effectiveLevelNumber(int32_t levelIndex);

// A lasting purchase of the shop: unlocks buildings or building features,
// or changes the economy of the levels through modifiers.
class GUpgrade : public korvix::CRefCounted
{
public:
	struct SBuildingFeature
	{
		korvix::NameId Building;
		// 0-based
		int32_t FeatureIndex;
	};

	GUpgrade();

	// Reads the "Upgrade" element the reader stands on; values it does not
	// give keep what the upgrade held.
	void load(korvix::io::IXMLReader* reader);

	// Bought: named in the profile's "BoughtUpgrades", or free.
	bool isBought(const std::vector<korvix::NameId>& boughtUpgrades) const;
	// A bought upgrade applies from the effective level number Level on.
	bool isInForce(bool bought, int32_t levelIndex) const;
	// The shop offers it from the effective level number ObligatoryLevel - 1 on.
	bool isOffered(int32_t levelIndex) const;

	korvix::NameId getName() const { return Name; }
	const std::wstring& getInfo() const { return Info; }
	int32_t getPrice() const { return Price; }
	int32_t getLevel() const { return Level; }
	int32_t getObligatoryLevel() const { return ObligatoryLevel; }
	const std::vector<korvix::NameId>& getAllowsBuilding() const { return AllowsBuilding; }
	const std::vector<SBuildingFeature>& getAllowsBuildingFeature() const { return AllowsBuildingFeature; }
	GLevelModifiers* getLevelModifiers() const { return LevelModifiers.get(); }

private:
	korvix::NameId Name;
	std::wstring Info;
	int32_t Price = 0;
	int32_t Level = 0;
	int32_t ObligatoryLevel = -1;
	std::vector<korvix::NameId> AllowsBuilding;
	std::vector<SBuildingFeature> AllowsBuildingFeature;
	korvix::CSmartPointer<GLevelModifiers> LevelModifiers;
};

} // namespace quellbay
