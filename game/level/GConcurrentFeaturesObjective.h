#pragma once

#include "game/level/GBuildingObjective.h"

#include <cstdint>
#include <vector>

namespace quellbay {

// "HaveConcurrentFeatures": every pair (building Name, feature index) active
// at once on different places; once reached it stays met until reset.
class GConcurrentFeaturesObjective : public GBuildingObjective
{
public:
	void reset() override { Reached = false; }
	bool isComplete(const IObjectiveLevel& level) override;
	std::wstring progressText(const IObjectiveLevel& level) const override;
	void read(korvix::io::IXMLReader* reader) override;

	int32_t countActivePairs(const IObjectiveLevel& level) const;
	size_t getPairCount() const { return FeatureIndices.size(); }

private:
	std::vector<int32_t> FeatureIndices;
	bool Reached = false;
};

} // namespace quellbay
