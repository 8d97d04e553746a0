/*
 * Builds sound files in memory, piece by piece. Format and data bodies are wrapped into chunks,
 * and riffWave() joins the chunks under one header, with numbers stored low byte first. Sizes
 * normally follow from the bodies, but a chunk can also claim a false one, for tests of damaged
 * files.
 */
#include "tests/support/SoundFiles.h"

#include "engine/io/CMemoryFile.h"
#include "tools/content/sound/OggVorbisEncoder.h"

#include <cstring>


namespace korvix::test {

namespace {

void put16(Bytes& out, uint16_t value)
{
	// The low byte goes first: 0x1234 is stored as 34 12.
	out.push_back(uint8_t(value));
	out.push_back(uint8_t(value >> 8));
}

void put32(Bytes& out, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		out.push_back(uint8_t(value >> (8 * i)));
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

} // namespace

irr::io::IReadFile* createMemoryFile(const Bytes& bytes, const std::string& name)
{
	// The extra byte keeps the allocation from being empty and is not part of the file's size. The
	// final true hands the array to the file.
	auto* memory = new uint8_t[bytes.size() + 1];
	if (!bytes.empty())
		std::memcpy(memory, bytes.data(), bytes.size());
	return new io::CMemoryFile(memory, long(bytes.size()), name.c_str(), true);
}

Bytes wavChunkClaiming(const std::string& id, uint32_t declaredSize, const Bytes& body)
{
	// The id is written as given, so it must have four characters, as in "fmt " with its space.
	Bytes out(id.begin(), id.end());
	put32(out, declaredSize);
	append(out, body);
	return out;
}

Bytes wavChunk(const std::string& id, const Bytes& body)
{
	Bytes out = wavChunkClaiming(id, uint32_t(body.size()), body);
	// RIFF chunks start at even offsets. The padding is not counted in the size: a body of 3 bytes
	// declares 3 but takes 12 with its header and padding.
	if (body.size() & 1)
		out.push_back(0);
	return out;
}

Bytes pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag)
{
	Bytes out;
	put16(out, tag);
	put16(out, channels);
	put32(out, rate);
	// Bytes per second, then bytes per frame: 2 channels of 16 bits at 44100 give 176400 and 4.
	put32(out, rate * channels * (bits / 8));
	put16(out, uint16_t(channels * (bits / 8)));
	put16(out, bits);
	return out;
}

Bytes extensibleFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t channelMask, uint16_t subFormat)
{
	Bytes out = pcmFormat(channels, rate, bits, 0xFFFE);
	// The size of what follows: 2 for the bits, 4 for the mask and 16 for the GUID.
	put16(out, 22);
	put16(out, bits);
	put32(out, channelMask);
	// the sub-format GUID: its first two bytes are the format tag it stands for
	const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
	put16(out, subFormat);
	out.insert(out.end(), guidTail, guidTail + sizeof(guidTail));
	return out;
}

Bytes riffWave(const std::vector<Bytes>& chunks)
{
	Bytes body = {'W', 'A', 'V', 'E'};
	for (const Bytes& chunk : chunks)
		append(body, chunk);
	Bytes out = {'R', 'I', 'F', 'F'};
	// Counts "WAVE" and the chunks, but not the 8 bytes of id and size before them.
	put32(out, uint32_t(body.size()));
	append(out, body);
	return out;
}

Bytes countingBytes(size_t size)
{
	Bytes out(size);
	for (size_t i = 0; i < size; ++i)
		out[i] = uint8_t(i);
	return out;
}

Bytes pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames)
{
	// The size_t cast widens the product before it is multiplied: 100 stereo frames of 16 bits
	// give 400 bytes.
	return riffWave({wavChunk("fmt ", pcmFormat(channels, rate, bits)),
		wavChunk("data", countingBytes(size_t(frames) * channels * (bits / 8)))});
}

Bytes encodeOgg(int channels, int rate, uint32_t frames, const std::function<float(uint32_t, int)>& sample)
{
	// each file its own serial, so that two of them can be chained
	static int serial = 1;
	return contenttools::encodeOggVorbis(channels, rate, frames, sample, serial++);
}

} // namespace korvix::test
