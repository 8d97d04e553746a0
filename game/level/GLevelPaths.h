#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"
#include "game/level/GLevelPath.h"

#include <map>
#include <vector>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// The routes of a paths file: car paths grouped by ID and the pedestrian
// paths, handed out at random, never the same one twice in a row when there
// is a choice. Paths handed out are lent: valid while this lives and is not
// loaded again.
class GLevelPaths : public korvix::CRefCounted
{
public:
	// Replaces everything by the file the reader is at: true at the end tag
	// "LevelPaths", false when the input ends first (what was read stays).
	bool load(korvix::io::IXMLReader* reader);

	// Null when the ID has no car path.
	GLevelPath* getRandomCarPath(korvix::NameId id);
	// In file order; empty when the ID has none.
	std::vector<GLevelPath*> getCarPaths(korvix::NameId id) const;
	// Null when there are none.
	GLevelPath* getRandomPedestrianPath();
	size_t getPedestrianPathCount() const { return PedestrianPaths.Paths.size(); }

private:
	struct SCandidates
	{
		std::vector<korvix::CSmartPointer<GLevelPath>> Paths;
		int32_t Last = -1;
	};

	void readSection(korvix::io::IXMLReader* reader, bool carPaths);
	static GLevelPath* pick(SCandidates& candidates);

	std::map<korvix::NameId, SCandidates> CarPaths;
	SCandidates PedestrianPaths;
	size_t PathCount = 0;
};

} // namespace quellbay
