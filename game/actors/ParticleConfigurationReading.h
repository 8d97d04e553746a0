#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IXMLReader.h"
#include "game/actors/ParticleKeyTrack.h"

#include <vector2d.h>

#include <string>

namespace korvix {
class CContentManager;
}

namespace quellbay {

// Pieces the particle configuration readers share. Names are case-sensitive
// and every value sits in the attribute "Value".

// The two numbers of "Value"; missing ones are 0.
irr::core::vector2df readValuePair(const korvix::io::IXMLReader& reader);
// The element's "k" keys ("T", "V") up to its own end tag; the track is
// emptied first.
void readKeyTrack(korvix::io::IXMLReader& reader, ParticleKeyTrack& track);
// The tracks named, from the timeline's start up to the end tag given (or
// the end of the input); other names are passed over, logged.
void readKeyTimeline(korvix::io::IXMLReader& reader, const wchar_t* endTag, const wchar_t* const* trackNames,
	ParticleKeyTrack* tracks, size_t trackCount);
// A row of a reader's table: an element's name and the settings' pair it fills.
template <class TSettings>
struct SParticlePairRow
{
	const wchar_t* Name;
	irr::core::vector2df TSettings::*Value;
};
// The pair of the row of that name read into the settings; false when no row
// has the name.
template <class TSettings, size_t RowCount>
bool readParticlePairRow(const korvix::io::IXMLReader& reader, const std::wstring& name,
	const SParticlePairRow<TSettings> (&rows)[RowCount], TSettings& settings)
{
	for (const SParticlePairRow<TSettings>& row : rows) {
		if (name == row.Name) {
			settings.*row.Value = readValuePair(reader);
			return true;
		}
	}
	return false;
}
// The warning for an element a reader passes over.
void logUnknownParticleElement(const std::wstring& name);
// A reader over the file, or null (logged) when it does not open. The path
// must stay inside the content: what climbs out is refused and logged.
korvix::CSmartPointer<korvix::io::IXMLReader> openParticleConfiguration(korvix::CContentManager* manager,
	const std::string& path, const std::string& checkedPath);

} // namespace quellbay
