/*
 * Decodes a whole sound into one block inside the constructor. The fields are set only after the
 * last check has passed, so a failed decode leaves zero counts and no samples.
 */
#include "engine/sound/CSoundData.h"

#include "engine/sound/CSoundDecoder.h"

#include <new>

namespace korvix {

CSoundData::CSoundData(CSoundDecoder* decoder)
{
	if (!decoder || decoder->getTotalFrames() == 0 || decoder->getFormat() == ESF_UNSUPPORTED ||
		decoder->getSampleRate() == 0 || decoder->getChannels() == 0)
		return;
	// Widened to 64 bits before the product: 4 bytes a frame times 1,200,000,000 frames is
	// 4,800,000,000, which in 32 bits would wrap to 505,032,704 and pass the MAX_BYTES check.
	const uint64_t bytes = uint64_t(decoder->getFrameBytes()) * decoder->getTotalFrames();
	if (bytes > MAX_BYTES || !decoder->rewind())
		return;
	std::unique_ptr<uint8_t[]> samples(new (std::nothrow) uint8_t[bytes]);
	if (!samples)
		return;
	// a decoder that announced more frames than it holds gives no sound at all
	if (decoder->read(samples.get(), decoder->getTotalFrames()) != decoder->getTotalFrames())
		return;
	Channels = decoder->getChannels();
	SampleRate = decoder->getSampleRate();
	Format = decoder->getFormat();
	Frames = decoder->getTotalFrames();
	Name = decoder->getName();
	Samples = std::move(samples);
}

uint32_t CSoundData::getByteSize() const { return getBytesPerSample(Format) * Channels * Frames; }

} // namespace korvix
