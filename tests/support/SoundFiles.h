#pragma once

#include <IReadFile.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvix::test {

using Bytes = std::vector<uint8_t>;

// A read file over a copy of the bytes (reference count 1).
irr::io::IReadFile* createMemoryFile(const Bytes& bytes, const std::string& name);

// RIFF pieces for WAV files written by the tests.
Bytes wavChunk(const std::string& id, const Bytes& body);
// A chunk header that claims declaredSize bytes, followed by body as it is.
Bytes wavChunkClaiming(const std::string& id, uint32_t declaredSize, const Bytes& body);
Bytes pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1);
Bytes extensibleFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t channelMask, uint16_t subFormat = 1);
Bytes riffWave(const std::vector<Bytes>& chunks);
// A whole PCM file with sample bytes counting up from 0.
Bytes pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames);
Bytes countingBytes(size_t size);

// An Ogg Vorbis file encoded with libvorbisenc; sample(frame, channel) in [-1, 1],
// channels in Vorbis order.
Bytes encodeOgg(int channels, int rate, uint32_t frames, const std::function<float(uint32_t, int)>& sample);

} // namespace korvix::test
