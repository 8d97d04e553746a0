/*
 * Works out what the upgrades allow on a level. build starts from an empty set, gathers the bought
 * names and the free ones, and passes each upgrade in force once to apply, which adds its
 * buildings, features and modifiers. The queries only search these results, so a later purchase or
 * another level shows after the next build.
 */
#include "game/level/GLevelUnlockSet.h"

#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/properties/PropertyData.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GUpgradesConfiguration.h"

#include <algorithm>

namespace quellbay {

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value)
{
	return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

void GLevelUnlockSet::build(const GUpgradesConfiguration* upgrades, const GLevelConfiguration* level, int32_t levelIndex)
{
	ModifierLists.clear();
	AvailableBuildings.clear();
	AllowedFeatures.clear();
	if (!upgrades)
		return;
	std::vector<korvix::NameId> bought;
	// Without an active profile the free upgrades still count.
	if (const korvix::CProfile* profile = korvix::getProfileManager()->getActiveProfile())
		bought = korvix::splitList(profile->getString("BoughtUpgrades"));
	for (const auto& entry : upgrades->getUpgrades()) {
		if (entry.second->getPrice() == 0)
			bought.push_back(entry.first);
	}
	// a name listed again (or bought and free) would only repeat what it allowed
	std::vector<const GUpgrade*> applied;
	// Bought names come first, in profile order, then the free ones; the modifier lists keep this
	// order.
	for (const korvix::NameId& name : bought) {
		// The profile may name an upgrade that the configuration lacks; it is passed over.
		const GUpgrade* upgrade = upgrades->find(name);
		if (!upgrade || !upgrade->isInForce(true, levelIndex) || contains(applied, upgrade))
			continue;
		applied.push_back(upgrade);
		apply(*upgrade, level);
	}
}

void GLevelUnlockSet::apply(const GUpgrade& upgrade, const GLevelConfiguration* level)
{
	for (const korvix::NameId& building : upgrade.getAllowsBuilding()) {
		const bool onThisLevel = !level || level->isBuildingAvailableForBuild(building);
		if (onThisLevel && !contains(AvailableBuildings, building))
			AvailableBuildings.push_back(building);
	}
	// Repeats may stay here, as isFeatureAllowed looks for a single match.
	AllowedFeatures.insert(
		AllowedFeatures.end(), upgrade.getAllowsBuildingFeature().begin(), upgrade.getAllowsBuildingFeature().end());
	GLevelModifiers* modifiers = upgrade.getLevelModifiers();
	// Upgrades may share one list object, so lists are compared by address, not by content.
	const bool listed = std::any_of(ModifierLists.begin(), ModifierLists.end(),
		[modifiers](const korvix::CSmartPointer<GLevelModifiers>& list) { return list.get() == modifiers; });
	if (modifiers && !listed)
		ModifierLists.emplace_back(modifiers);
}

bool GLevelUnlockSet::isBuildingAvailable(korvix::NameId name) const { return contains(AvailableBuildings, name); }

bool GLevelUnlockSet::isFeatureAllowed(korvix::NameId building, int32_t featureIndex) const
{
	if (featureIndex == 0)
		return true;
	return std::any_of(AllowedFeatures.begin(), AllowedFeatures.end(), [&](const GUpgrade::SBuildingFeature& feature) {
		return feature.Building == building && feature.FeatureIndex == featureIndex;
	});
}

} // namespace quellbay
