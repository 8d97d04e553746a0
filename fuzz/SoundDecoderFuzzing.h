#pragma once

#include "engine/core/CLogger.h"
#include "engine/sound/CSoundDecoder.h"

#include <cstdint>
#include <vector>

namespace korvix::fuzz {

// Silences the logger once: the decoders report bad files, and the fuzzer
// feeds nothing else.
inline void quietLogger()
{
	static const bool done = [] {
		getLogger()->setSink(nullptr);
		return true;
	}();
	(void)done;
}

// Reads the whole sound in small pieces, then rewinds and reads it whole
// twice more, the way a looping stream uses its decoder. exactLength: the
// decoder never gives more frames than it announced.
inline void drain(CSoundDecoder& decoder, bool exactLength)
{
	if (decoder.getTotalFrames() == 0)
		return;
	const uint32_t frameBytes = decoder.getFrameBytes();
	std::vector<uint8_t> block(size_t(frameBytes) * 4096);
	for (int pass = 0; pass < 3; ++pass) {
		if (pass > 0 && !decoder.rewind())
			return;
		uint64_t frames = 0;
		while (uint32_t got = decoder.read(block.data(), 4096)) {
			if (got > 4096)
				__builtin_trap();
			frames += got;
			if (exactLength && frames > decoder.getTotalFrames())
				__builtin_trap();
		}
	}
}

} // namespace korvix::fuzz
