#pragma once

#include <cstdint>

namespace korvix {

// Sample format codes carried by decoders and decoded data.
enum ESampleFormat : uint32_t
{
	ESF_UNSUPPORTED = 0,
	ESF_MONO8 = 1,
	ESF_STEREO8 = 2,
	ESF_MONO16 = 3,
	ESF_STEREO16 = 4,
	ESF_REAR16 = 5,
	ESF_QUAD16 = 6,
	ESF_51CHN16 = 7,
	ESF_61CHN16 = 8,
	ESF_71CHN16 = 9
};

inline uint32_t getBytesPerSample(uint32_t format) { return format < ESF_MONO16 ? 1 : 2; }

// The OpenAL format of a code; 0 when the code is unknown or the OpenAL
// implementation lacks the format.
int toALFormat(uint32_t format);

} // namespace korvix
