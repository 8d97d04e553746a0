#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace contenttools {

// Encodes samples as one Ogg Vorbis stream with libvorbisenc (variable bit
// rate at the quality, -0.1 .. 1). sample(frame, channel) is in [-1, 1], the
// channels in Vorbis order. The same input and serial give the same bytes.
std::vector<uint8_t> encodeOggVorbis(int channels, int rate, uint32_t frames,
	const std::function<float(uint32_t, int)>& sample, int serial, float quality = 0.1f);

} // namespace contenttools
