#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundDecoder.h"

namespace korvix::test {

// Hands every call to the decoder it wraps and takes its format, so that a
// test or bench can watch what a stream reads from a real decoder.
class CForwardingDecoder : public CSoundDecoder
{
public:
	explicit CForwardingDecoder(CSoundDecoder* decoder) : Decoder(decoder)
	{
		Name = decoder->getName();
		Channels = decoder->getChannels();
		SampleRate = decoder->getSampleRate();
		Format = decoder->getFormat();
		TotalFrames = decoder->getTotalFrames();
	}
	bool rewind() override { return Decoder->rewind(); }
	uint32_t read(void* destination, uint32_t frames) override { return Decoder->read(destination, frames); }

private:
	CSmartPointer<CSoundDecoder> Decoder;
};

} // namespace korvix::test
