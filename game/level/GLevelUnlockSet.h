#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GLevelModifiers.h"
#include "game/level/GUpgrade.h"

#include <cstdint>
#include <vector>

namespace quellbay {

class GLevelConfiguration;
class GUpgradesConfiguration;

// What the active player's upgrades allow on one level: the buildings that
// may be built, the building features that may be used and the modifier
// lists that apply.
class GLevelUnlockSet : public korvix::CRefCounted
{
public:
	// Replaces the set by the upgrades in force at that level index: those
	// named in the profile's "BoughtUpgrades" and the free ones. Without a
	// level configuration every building an upgrade allows is available,
	// otherwise only those the level lists in AvailableBuildingsForBuild.
	void build(const GUpgradesConfiguration* upgrades, const GLevelConfiguration* level, int32_t levelIndex);

	bool isBuildingAvailable(korvix::NameId name) const;
	// Feature 0 of every building is always allowed.
	bool isFeatureAllowed(korvix::NameId building, int32_t featureIndex) const;

	// The lists of the upgrades in force, each once, in the order found.
	const std::vector<korvix::CSmartPointer<GLevelModifiers>>& getModifierLists() const { return ModifierLists; }
	const std::vector<korvix::NameId>& getAvailableBuildings() const { return AvailableBuildings; }
	const std::vector<GUpgrade::SBuildingFeature>& getAllowedFeatures() const { return AllowedFeatures; }

private:
	void apply(const GUpgrade& upgrade, const GLevelConfiguration* level);

	std::vector<korvix::CSmartPointer<GLevelModifiers>> ModifierLists;
	std::vector<korvix::NameId> AvailableBuildings;
	std::vector<GUpgrade::SBuildingFeature> AllowedFeatures;
};

} // namespace quellbay
