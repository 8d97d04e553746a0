#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/CSmartPointer.h"
#include "game/level/GComicsEntry.h"

#include <cstdint>
#include <map>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// Which comic scene follows which level, one entry per level index.
class GComicsConfiguration : public korvix::CRefCounted
{
public:
	// Replaces the entries by the file the reader is at: true at the end tag
	// "ComicsConfiguration", false when the input ends first. Of two entries
	// for one level the first stays.
	bool load(korvix::io::IXMLReader* reader);

	// Lent; null when no comic follows the level.
	GComicsEntry* find(int32_t levelIndex) const;
	size_t getCount() const { return Entries.size(); }
	const std::map<int32_t, korvix::CSmartPointer<GComicsEntry>>& getEntries() const { return Entries; }

private:
	std::map<int32_t, korvix::CSmartPointer<GComicsEntry>> Entries;
};

} // namespace quellbay
