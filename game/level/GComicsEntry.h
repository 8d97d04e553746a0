#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>
#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// The comic scene shown after one level.
class GComicsEntry : public korvix::CRefCounted
{
public:
	// Reads the "Comics" element the reader stands on. A ScenePath that is
	// absolute or climbs out of the content folder is dropped with a warning.
	void load(korvix::io::IXMLReader* reader);

	// the index of the level that follows the comic, which the profile's
	// "LevelIndex" holds once the level before it is finished
	int32_t getLevel() const { return Level; }
	// Empty: the entry opens nothing.
	const std::string& getScenePath() const { return ScenePath; }

private:
	int32_t Level = 0;
	std::string ScenePath;
};

} // namespace quellbay
