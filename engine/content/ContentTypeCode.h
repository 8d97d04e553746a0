/*
 * Packs four-letter type names into 32-bit numbers at compile time, so that content types compare
 * as integers.
 */
#pragma once

#include <cstdint>

namespace korvix {

// Four ASCII letters, the first in the lowest byte.
using ContentTypeCode = uint32_t;

// The array of five is four letters and the closing null, so a literal of another length does not
// compile.
constexpr ContentTypeCode makeContentTypeCode(const char (&letters)[5])
{
	// The cast to unsigned char keeps a negative char from spreading sign bits over the other
	// letters. "imag" is 0x69, 0x6D, 0x61, 0x67 and gives 0x67616D69.
	return static_cast<uint32_t>(static_cast<unsigned char>(letters[0])) |
		(static_cast<uint32_t>(static_cast<unsigned char>(letters[1])) << 8) |
		(static_cast<uint32_t>(static_cast<unsigned char>(letters[2])) << 16) |
		(static_cast<uint32_t>(static_cast<unsigned char>(letters[3])) << 24);
}

constexpr ContentTypeCode ECT_IMAGE = makeContentTypeCode("imag");
constexpr ContentTypeCode ECT_TEXTURE = makeContentTypeCode("itex");
constexpr ContentTypeCode ECT_ATLAS_TEXTURE = makeContentTypeCode("atex");
constexpr ContentTypeCode ECT_ATLAS_TEXTURE_COLLECTION = makeContentTypeCode("atxc");
constexpr ContentTypeCode ECT_FONT = makeContentTypeCode("font");
constexpr ContentTypeCode ECT_SCENE_NODE = makeContentTypeCode("snod");
constexpr ContentTypeCode ECT_PARTICLE_COLLECTION = makeContentTypeCode("prtc");
constexpr ContentTypeCode ECT_PARTICLE_EMITTER = makeContentTypeCode("pemt");
constexpr ContentTypeCode ECT_SOUND = makeContentTypeCode("isnd");
constexpr ContentTypeCode ECT_SOUND_PACK = makeContentTypeCode("sndp");

static_assert(ECT_IMAGE == 1734438249u && ECT_SOUND_PACK == 1885630067u, "letters in the wrong order");

} // namespace korvix
