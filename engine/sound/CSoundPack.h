#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundCue.h"

#include <vector>

namespace korvix {

class CSoundManager;
class IAudioDriver;
namespace io {
class IXMLReader;
}

// The cues of one sound pack file, content of type "sndp"; shared.
//
// <SoundPack>
//   <SoundCue Name="Click" GroupID="0" Vol="0.8" Loop="false" StreamingType="0">
//     <Sound Filename="click.wav"/>
//   </SoundCue>
// </SoundPack>
//
// Sound file names are relative to the folder of the pack file; they load
// through the content manager that owns the pack. Every
// "SoundCue" needs an end tag: one written as an empty element takes the
// sounds of the following cue.
class CSoundPack : public CContent
{
public:
	explicit CSoundPack(const ContentId& id);

	ContentTypeCode getTypeCode() const override { return ECT_SOUND_PACK; }

	// Reads cues up to the end tag "SoundPack" or the end of the input; their
	// sounds load through the driver, which may be null. False when the input
	// has no "SoundPack" element.
	bool load(io::IXMLReader* reader, IAudioDriver* driver);
	// Registers the cues in file order; a name registered already is skipped.
	void registerCues(CSoundManager* manager);

	size_t getCueCount() const { return Cues.size(); }
	// Borrowed.
	CSoundCue* getCue(size_t index) const { return index < Cues.size() ? Cues[index].get() : nullptr; }

private:
	std::vector<CSmartPointer<CSoundCue>> Cues;
};

} // namespace korvix
