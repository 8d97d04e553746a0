#pragma once

#include "engine/core/CRefCounted.h"

#include <cstdint>
#include <memory>
#include <string>

namespace korvix {

class CSoundDecoder;

// A whole sound decoded into memory once.
class CSoundData : public virtual CRefCounted
{
public:
	// Decodes every frame of the decoder; stays empty (no samples) unless
	// exactly the announced frames come out.
	explicit CSoundData(CSoundDecoder* decoder);

	bool hasSamples() const { return Samples != nullptr; }
	const uint8_t* getSamples() const { return Samples.get(); }
	// bytes per sample x channels x frames
	uint32_t getByteSize() const;

	const std::string& getName() const { return Name; }
	uint32_t getChannels() const { return Channels; }
	uint32_t getSampleRate() const { return SampleRate; }
	uint32_t getFormat() const { return Format; }
	uint32_t getFrames() const { return Frames; }

	// OpenAL takes a signed 32-bit size; larger sounds are never held whole.
	static constexpr uint64_t MAX_BYTES = INT32_MAX;

private:
	std::string Name;
	uint32_t Channels = 0;
	uint32_t SampleRate = 0;
	uint32_t Format = 0;
	uint32_t Frames = 0;
	std::unique_ptr<uint8_t[]> Samples;
};

} // namespace korvix
