/*
 * Plays integer PCM WAV files by copying the data chunk's bytes unchanged to the caller. The
 * constructor parses the header, picks a sample format and publishes channels, rate and frame
 * count only once the file is accepted, so a refused file leaves read() with nothing to give.
 * FramesRead and the file's own position move together through rewind() and read(), and each read
 * goes on where the last one ended.
 */
#include "engine/sound/CWavDecoder.h"

#include "engine/core/CLogger.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace korvix {

namespace {

// The first two bytes of an extensible header's sub-format GUID hold the
// format tag it stands for; integer PCM is 1.
bool isIntegerPcm(const WavFormat& format) { return format.SubFormat[0] == 1 && format.SubFormat[1] == 0; }

} // namespace

uint32_t getWavSampleFormat(const WavHeader& header)
{
	const WavFormat& format = header.Format;
	const bool bits8 = format.BitsPerSample == 8;
	const bool bits16 = format.BitsPerSample == 16;
	if (!bits8 && !bits16)
		return ESF_UNSUPPORTED;

	// A plain header has no speaker mask, so the channel count alone decides; more than four
	// channels, or four at 8 bits, are refused.
	if (header.Kind == EWHK_PCM) {
		switch (format.Channels) {
		case 1:
			return bits16 ? ESF_MONO16 : ESF_MONO8;
		case 2:
			return bits16 ? ESF_STEREO16 : ESF_STEREO8;
		case 4:
			return bits16 ? ESF_QUAD16 : ESF_UNSUPPORTED;
		default:
			return ESF_UNSUPPORTED;
		}
	}
	if (header.Kind != EWHK_EXTENSIBLE || !isIntegerPcm(format))
		return ESF_UNSUPPORTED;

	// The mask must match exactly, since it tells apart layouts with equal channel counts: two
	// channels are a front pair with 0x3 but a rear pair with 0x30, and 0x33 is both pairs
	// together.
	const uint32_t mask = format.ChannelMask;
	switch (format.Channels) {
	case 1:
		if (mask == 0x4)
			return bits16 ? ESF_MONO16 : ESF_MONO8;
		break;
	case 2:
		if (mask == 0x3)
			return bits16 ? ESF_STEREO16 : ESF_STEREO8;
		if (mask == 0x30 && bits16)
			return ESF_REAR16;
		break;
	case 4:
		if (mask == 0x33 && bits16)
			return ESF_QUAD16;
		break;
	case 6:
		if (mask == 0x3F && bits16)
			return ESF_51CHN16;
		break;
	case 7:
		if (mask == 0x13F && bits16)
			return ESF_61CHN16;
		break;
	case 8:
		if (mask == 0x63F && bits16)
			return ESF_71CHN16;
		break;
	default:
		break;
	}
	return ESF_UNSUPPORTED;
}

CWavDecoder::CWavDecoder(irr::io::IReadFile* file) : File(file)
{
	if (!File || !parseWavHeader(File.get(), Header))
		return;
	const std::string fileName = File->getFileName().c_str();
	const uint32_t format = getWavSampleFormat(Header);
	if (format == ESF_UNSUPPORTED || Header.Format.SamplesPerSecond == 0) {
		getLogger()->logWithSource(("Unsupported WAV sample format (only 8- and 16-bit integer PCM plays): " +
			std::to_string(Header.Format.Channels) + " channels, " + std::to_string(Header.Format.BitsPerSample) +
			" bits").c_str(), fileName.c_str(), ELL_WARNING);
		return;
	}
	// Only a warning: DataSize is already cut to what the file holds, so the sound plays up to
	// there.
	if (Header.DeclaredDataSize != Header.DataSize)
		getLogger()->logWithSource("WAV data chunk is cut short by the end of the file", fileName.c_str(), ELL_WARNING);

	Channels = Header.Format.Channels;
	SampleRate = Header.Format.SamplesPerSecond;
	Format = format;
	// Rounds down: with 4-byte frames, 1002 data bytes give 250 frames and the last 2 bytes are
	// left out.
	TotalFrames = Header.DataSize / getFrameBytes();
	Name = fileName;
	// Parsing leaves the file wherever the chunk walk stopped, so the first read needs this seek
	// to the samples.
	rewind();
}

bool CWavDecoder::rewind()
{
	if (!File)
		return false;
	FramesRead = 0;
	return File->seek(long(Header.DataOffset));
}

uint32_t CWavDecoder::read(void* destination, uint32_t frames)
{
	if (!File || TotalFrames == 0 || !destination)
		return 0;
	const uint32_t frameBytes = getFrameBytes();
	// a file read answers a signed 32-bit count
	const uint32_t wanted = std::min({frames, TotalFrames - FramesRead, uint32_t(INT32_MAX) / frameBytes});
	// Cannot overflow, as wanted was capped: with 4-byte frames at 536870911 frames, or 2147483644
	// bytes.
	const uint32_t bytes = wanted * frameBytes;
	const int32_t got = bytes ? File->read(destination, bytes) : 0;
	if (got <= 0)
		return 0;
	const uint32_t whole = uint32_t(got) / frameBytes;
	// A read that ends inside a frame steps back to the frame's start. If 10 bytes arrive for
	// 4-byte frames, 2 frames count and the file returns to byte 8, or later reads would mix up
	// the channels.
	if (uint32_t(got) != whole * frameBytes)
		File->seek(long(Header.DataOffset + uint64_t(FramesRead + whole) * frameBytes));
	FramesRead += whole;
	return whole;
}

} // namespace korvix
