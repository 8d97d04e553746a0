/*
 * Finds the format and the samples of a RIFF/WAVE file by stepping from chunk to chunk, without
 * reading the samples themselves. Numbers are put together byte by byte, so neither the host's
 * byte order nor alignment matters. The walk collects what it finds in the header, and only the
 * check after the loop decides success, so chunks of other kinds are passed over.
 */
#include "engine/sound/WavHeader.h"

#include <IReadFile.h>
#include <cstring>

namespace korvix {

namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr uint32_t PCM_FORMAT_BYTES = 16;
constexpr uint32_t EXTENSIBLE_FORMAT_BYTES = 40;

uint16_t readLE16(const uint8_t* bytes) { return uint16_t(bytes[0] | (bytes[1] << 8)); }

uint32_t readLE32(const uint8_t* bytes)
{
	return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

// Ignores ASCII case on both sides, so "riff" passes for "RIFF"; the tag must have four
// characters.
bool sameTag(const uint8_t* bytes, const char* tag)
{
	for (int i = 0; i < 4; ++i) {
		char c = char(bytes[i]);
		if (c >= 'a' && c <= 'z')
			c = char(c - 'a' + 'A');
		char t = tag[i];
		if (t >= 'a' && t <= 'z')
			t = char(t - 'a' + 'A');
		if (c != t)
			return false;
	}
	return true;
}

bool readExactly(irr::io::IReadFile* file, void* buffer, uint32_t size)
{
	return file->read(buffer, size) == int32_t(size);
}

// Needs at least 16 bytes. Below 40 the extensible fields stay zero, and the reset keeps nothing
// from an earlier format chunk.
void readFormat(const uint8_t* bytes, uint32_t size, WavFormat& format)
{
	format = WavFormat();
	format.FormatTag = readLE16(bytes);
	format.Channels = readLE16(bytes + 2);
	format.SamplesPerSecond = readLE32(bytes + 4);
	format.AverageBytesPerSecond = readLE32(bytes + 8);
	format.BlockAlign = readLE16(bytes + 12);
	format.BitsPerSample = readLE16(bytes + 14);
	if (size >= 18)
		format.ExtensionSize = readLE16(bytes + 16);
	if (size < EXTENSIBLE_FORMAT_BYTES)
		return;
	format.ValidBitsPerSample = readLE16(bytes + 18);
	format.ChannelMask = readLE32(bytes + 20);
	std::memcpy(format.SubFormat, bytes + 24, sizeof(format.SubFormat));
}

} // namespace

bool parseWavHeader(irr::io::IReadFile* file, WavHeader& header)
{
	header = WavHeader();
	if (!file || !file->seek(0))
		return false;
	const int64_t fileSize = file->getSize();

	uint8_t riff[12];
	if (!readExactly(file, riff, sizeof(riff)) || !sameTag(riff, "RIFF") || !sameTag(riff + 8, "WAVE"))
		return false;

	int64_t position = sizeof(riff);
	// Positions are 64-bit, so a chunk size near 4 GiB cannot wrap, and each step advances by at
	// least the 8 header bytes, which ends the loop.
	while (position + 8 <= fileSize) {
		uint8_t chunk[8];
		if (!readExactly(file, chunk, sizeof(chunk)))
			break;
		const uint32_t size = readLE32(chunk + 4);
		const int64_t body = position + 8;
		// chunks of odd size are followed by one pad byte
		const int64_t next = body + int64_t(size) + (size & 1);

		if (sameTag(chunk, "fmt ")) {
			// shorter than a PCM format or longer than the extensible one: not a format we know
			if (size >= PCM_FORMAT_BYTES && size <= EXTENSIBLE_FORMAT_BYTES) {
				uint8_t bytes[EXTENSIBLE_FORMAT_BYTES] = {};
				if (!readExactly(file, bytes, size))
					break;
				const uint16_t tag = readLE16(bytes);
				if (tag == WAVE_FORMAT_PCM) {
					header.Kind = EWHK_PCM;
					// Capped at 18 so that a longer PCM chunk does not fill the extensible fields.
					readFormat(bytes, size < 18 ? size : 18, header.Format);
				} else if (tag == WAVE_FORMAT_EXTENSIBLE && size == EXTENSIBLE_FORMAT_BYTES) {
					header.Kind = EWHK_EXTENSIBLE;
					readFormat(bytes, size, header.Format);
				}
			}
		} else if (sameTag(chunk, "data")) {
			// DataOffset holds only 32 bits.
			if (body > int64_t(UINT32_MAX))
				break;
			// a cut file plays what it holds
			const int64_t present = fileSize - body;
			header.DeclaredDataSize = size;
			// If the chunk claims 1000 bytes and 600 remain, DataSize becomes 600 and
			// DeclaredDataSize stays 1000, which is how CWavDecoder notices the cut.
			header.DataSize = int64_t(size) > present ? uint32_t(present) : size;
			header.DataOffset = uint32_t(body);
		}

		// A cut data chunk ends the walk here with its values already stored, so the file still
		// passes if its format chunk came first.
		if (next > fileSize || !file->seek(long(next)))
			break;
		position = next;
	}

	if (header.DataSize != 0 && header.DataOffset != 0 && (header.Kind == EWHK_PCM || header.Kind == EWHK_EXTENSIBLE))
		return true;
	header = WavHeader();
	return false;
}

} // namespace korvix
