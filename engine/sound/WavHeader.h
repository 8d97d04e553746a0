#pragma once

#include <cstdint>

namespace irr::io {
class IReadFile;
}

namespace korvix {

enum EWavHeaderKind : uint32_t
{
	EWHK_NONE = 0,
	EWHK_PCM = 1,        // a plain PCM "fmt " chunk
	EWHK_EXTENSIBLE = 2  // WAVE_FORMAT_EXTENSIBLE
};

// The "fmt " chunk in the WAVEFORMATEXTENSIBLE layout; a plain PCM chunk fills
// the fields up to ExtensionSize.
struct WavFormat
{
	uint16_t FormatTag = 0;
	uint16_t Channels = 0;
	uint32_t SamplesPerSecond = 0;
	uint32_t AverageBytesPerSecond = 0;
	uint16_t BlockAlign = 0;
	uint16_t BitsPerSample = 0;
	uint16_t ExtensionSize = 0;
	uint16_t ValidBitsPerSample = 0;
	uint32_t ChannelMask = 0;
	uint8_t SubFormat[16] = {};
};

struct WavHeader
{
	uint32_t Kind = EWHK_NONE;
	WavFormat Format;
	// bytes of the "data" chunk that the file really holds
	uint32_t DataSize = 0;
	uint32_t DataOffset = 0;
	// the size the chunk header claims, when the file ends before it
	uint32_t DeclaredDataSize = 0;
};

// Walks the RIFF chunks of the file from its start. True for a RIFF/WAVE file
// with a PCM or extensible format chunk and a non-empty data chunk; otherwise
// the header is cleared. The file is untrusted: every chunk step moves forward
// and stays inside the file.
bool parseWavHeader(irr::io::IReadFile* file, WavHeader& header);

} // namespace korvix
