#pragma once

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

// A feature the player can switch on at a building for a while. Copies share
// the modifier list.
class GActiveFeature
{
public:
	// Replaces the feature by the "ActiveFeature" element the reader stands on.
	void load(korvix::io::IXMLReader* reader);

	korvix::NameId getButtonName() const { return ButtonName; }
	int32_t getDurationTime() const { return DurationTime; }
	int32_t getRechargeTime() const { return RechargeTime; }
	float getMoneyCost() const { return MoneyCost; }
	const std::wstring& getName() const { return Name; }
	const std::wstring& getInfoText() const { return InfoText; }
	const std::wstring& getButtonInfoText() const { return ButtonInfoText; }
	const std::vector<korvix::NameId>& getFeatureTypes() const { return FeatureTypes; }
	bool hasFeatureType(korvix::NameId type) const;
	// Null when the feature has none.
	GLevelModifiers* getLevelModifiers() const { return LevelModifiers.get(); }

private:
	korvix::NameId ButtonName;
	int32_t DurationTime = 15000;
	int32_t RechargeTime = 15000;
	float MoneyCost = 0.f;
	std::wstring Name;
	std::wstring InfoText;
	std::wstring ButtonInfoText;
	std::vector<korvix::NameId> FeatureTypes;
	korvix::CSmartPointer<GLevelModifiers> LevelModifiers;
};

} // namespace quellbay
