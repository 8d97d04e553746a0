#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>
#include <map>
#include <string>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// Score, expert score and time limit of every level, by level name
// ("level" followed by the level configuration's Name).
class GLevelScores : public korvix::CRefCounted
{
public:
	struct SEntry
	{
		int32_t Score = 0;
		int32_t ExpertScore = 0;
		// s
		int32_t Time = 360;
	};

	// Replaces the table by the file the reader is at: true at the end tag
	// "LevelScores", false when the input ends first. Of two entries with one
	// Name the later counts.
	bool load(korvix::io::IXMLReader* reader);

	// The entry of the name; a name without one gets 0, 0 and 360 s, kept
	// in the table from then on.
	const SEntry& lookup(const std::string& name);
	size_t getCount() const { return Entries.size(); }

private:
	std::map<std::string, SEntry> Entries;
};

} // namespace quellbay
