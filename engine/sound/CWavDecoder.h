#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundDecoder.h"
#include "engine/sound/WavHeader.h"

#include <IReadFile.h>

namespace korvix {

// RIFF/WAVE files with 8- or 16-bit integer PCM samples. Reads stop at the end
// of the "data" chunk.
class CWavDecoder : public CSoundDecoder
{
public:
	// Holds a reference to the file; no frames when it is not a WAV file we play.
	explicit CWavDecoder(irr::io::IReadFile* file);

	bool rewind() override;
	uint32_t read(void* destination, uint32_t frames) override;

	const WavHeader& getHeader() const { return Header; }

private:
	CSmartPointer<irr::io::IReadFile> File;
	WavHeader Header;
	uint32_t FramesRead = 0;
};

// The sample format code of a parsed header; ESF_UNSUPPORTED for layouts and
// sample kinds we do not play.
uint32_t getWavSampleFormat(const WavHeader& header);

} // namespace korvix
