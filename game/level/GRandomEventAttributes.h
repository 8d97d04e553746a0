#pragma once

#include "engine/core/NameId.h"
#include "game/level/GTimeRange.h"

#include <vector>
#include <vector2d.h>

namespace korvix::io {
class IXMLReader;
}

namespace quellbay {

// The attributes of the "Event" element the reader stands on. A range written
// maximum first is kept as written (draws still fall between the two) and
// logged with the event's Type.

// Two integers in ms; a missing one is 0.
GTimeRange readTimeRange(korvix::io::IXMLReader* reader, const wchar_t* attribute);
// Two decimal numbers (money, ms); a missing one is 0.
irr::core::vector2df readFloatRange(korvix::io::IXMLReader* reader, const wchar_t* attribute);
// Names separated by ";", trimmed, empty ones left out; none means any.
std::vector<korvix::NameId> readNameList(korvix::io::IXMLReader* reader, const wchar_t* attribute);

} // namespace quellbay
