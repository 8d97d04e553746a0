#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/sound/SampleFormat.h"

#include <cstdint>
#include <string>

namespace korvix {

// Turns an open sound file into interleaved PCM frames (one sample per
// channel). Used by one thread at a time.
class CSoundDecoder : public virtual CRefCounted
{
public:
	// Back to the first frame.
	virtual bool rewind() { return true; }
	// Reads up to frames whole frames into destination, which holds at least
	// frames x getFrameBytes() bytes; answers the frames read.
	virtual uint32_t read(void* destination, uint32_t frames)
	{
		(void)destination;
		(void)frames;
		return 0;
	}

	const std::string& getName() const { return Name; }
	uint32_t getChannels() const { return Channels; }
	uint32_t getSampleRate() const { return SampleRate; }
	uint32_t getFormat() const { return Format; }
	uint32_t getTotalFrames() const { return TotalFrames; }
	uint32_t getFrameBytes() const { return getBytesPerSample(Format) * Channels; }

protected:
	std::string Name;
	uint32_t Channels = 0;
	uint32_t SampleRate = 0;
	uint32_t Format = ESF_UNSUPPORTED;
	uint32_t TotalFrames = 0;
};

} // namespace korvix
