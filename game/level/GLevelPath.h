#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/NameId.h"
#include "game/level/GLevelPathPoint.h"

#include <cstdint>
#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// One route of a paths file: its points, and for car paths the pause
// between two cars and the car templates that may drive it.
class GLevelPath : public korvix::CRefCounted
{
public:
	// Reads the "Path" element whose start tag the reader has just returned.
	void load(korvix::io::IXMLReader* reader);

	// The empty name when the path has no ID.
	korvix::NameId getId() const { return Id; }
	const std::vector<GLevelPathPoint>& getPoints() const { return Points; }
	// ms
	int32_t getTimeMin() const { return TimeMin; }
	int32_t getTimeMax() const { return TimeMax; }
	const std::vector<korvix::NameId>& getCars() const { return Cars; }
	// Walkers may take it in reverse.
	bool isBothWays() const { return BothWays; }

private:
	korvix::NameId Id;
	std::vector<GLevelPathPoint> Points;
	int32_t TimeMin = 0;
	int32_t TimeMax = 0;
	std::vector<korvix::NameId> Cars;
	bool BothWays = false;
};

} // namespace quellbay
