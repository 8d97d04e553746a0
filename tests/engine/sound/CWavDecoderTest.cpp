/*
 * Builds WAV files in memory, hands them to the decoder or straight to parseWavHeader, and checks
 * what comes out: format, frame count, samples, rewinding and log lines. A table of small files
 * covers the accepted and refused layouts; a refused file still yields a decoder, one that reports
 * format 0 and no frames. Counts are in frames, one sample for each channel, so the same 100 data
 * bytes give different totals from row to row.
 */
#include "engine/sound/CWavDecoder.h"
#include "engine/sound/WavHeader.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::Bytes;
using test::countingBytes;
using test::extensibleFormat;
using test::pcmFormat;
using test::riffWave;
using test::wavChunk;
using test::wavChunkClaiming;

CSmartPointer<CWavDecoder> decode(const Bytes& bytes)
{
	// This reference ends with the function while the tests read and rewind afterwards, so the
	// decoder has to keep the file, or its contents, alive on its own.
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "sound.wav"));
	return CSmartPointer<CWavDecoder>::adopt(new CWavDecoder(file.get()));
}

// One row of the table. In a row with Format 0, Frames is still compared and has to be 0, while
// Channels and Rate are not looked at.
struct SWavCase
{
	const char* Name;
	Bytes File;
	uint32_t Format; // 0: no decoder
	uint32_t Channels;
	uint32_t Rate;
	uint32_t Frames;
};

TEST(CWavDecoder, HeadersAndLayouts)
{
	const Bytes fmtMono16 = wavChunk("fmt ", pcmFormat(1, 44100, 16));
	const Bytes data100 = wavChunk("data", countingBytes(100));
	Bytes fmt50 = pcmFormat(1, 44100, 16);
	fmt50.resize(50);
	Bytes lowerCase = riffWave({fmtMono16, data100});
	// Bytes 4 to 7 are skipped because they hold the RIFF size, a number that tolower could
	// change, not a tag.
	for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11})
		lowerCase[i] = uint8_t(std::tolower(lowerCase[i]));
	const Bytes pcm = pcmFormat(1, 44100, 16);
	// A PCM fmt chunk has 16 bytes. The first 12 end before the block alignment and the bits per
	// sample, the first 8 just after the sample rate.
	const Bytes fmt12(pcm.begin(), pcm.begin() + 12);
	const Bytes fmt8(pcm.begin(), pcm.begin() + 8);
	Bytes notRiff = riffWave({fmtMono16, data100});
	notRiff[0] = 'X';

	// Frames are data bytes divided by channels times bytes per sample, rounded down: 100 bytes of
	// 16-bit 5.1 are 100 / 12 = 8 frames. Where the data chunk claims more than the file holds,
	// the bytes present count, so 400 bytes under a claim of 1000 give 200 mono 16-bit frames. The
	// claim 0xFFFFFFF0 is near the top of 32 bits, where adding an offset would wrap round and
	// could point back into the file.
	const SWavCase cases[] = {
		{"mono 8-bit", riffWave({wavChunk("fmt ", pcmFormat(1, 8000, 8)), data100}), ESF_MONO8, 1, 8000, 100},
		{"stereo 8-bit", riffWave({wavChunk("fmt ", pcmFormat(2, 11025, 8)), data100}), ESF_STEREO8, 2, 11025, 50},
		{"mono 16-bit", riffWave({fmtMono16, data100}), ESF_MONO16, 1, 44100, 50},
		{"stereo 16-bit 22050 Hz", riffWave({wavChunk("fmt ", pcmFormat(2, 22050, 16)), wavChunk("data", countingBytes(88200))}),
			ESF_STEREO16, 2, 22050, 22050},
		{"four channels 16-bit", riffWave({wavChunk("fmt ", pcmFormat(4, 44100, 16)), data100}), ESF_QUAD16, 4, 44100, 12},
		{"four channels 8-bit", riffWave({wavChunk("fmt ", pcmFormat(4, 44100, 8)), data100}), 0, 0, 0, 0},
		{"three channels", riffWave({wavChunk("fmt ", pcmFormat(3, 44100, 16)), data100}), 0, 0, 0, 0},
		{"24-bit", riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 24)), data100}), 0, 0, 0, 0},
		{"32-bit", riffWave({wavChunk("fmt ", pcmFormat(2, 44100, 32)), data100}), 0, 0, 0, 0},
		{"IEEE float tag", riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 32, 3)), data100}), 0, 0, 0, 0},
		{"no channels", riffWave({wavChunk("fmt ", pcmFormat(0, 44100, 16)), data100}), 0, 0, 0, 0},
		{"rate 0", riffWave({wavChunk("fmt ", pcmFormat(1, 0, 16)), data100}), 0, 0, 0, 0},
		{"odd data size drops the half frame", riffWave({fmtMono16, wavChunk("data", countingBytes(5))}), ESF_MONO16, 1,
			44100, 2},
		{"odd chunk before data, with its pad byte",
			riffWave({fmtMono16, wavChunk("junk", countingBytes(3)), data100}), ESF_MONO16, 1, 44100, 50},
		{"data before fmt", riffWave({data100, fmtMono16}), ESF_MONO16, 1, 44100, 50},
		{"trailing chunk after data", riffWave({fmtMono16, data100, wavChunk("LIST", countingBytes(64))}), ESF_MONO16,
			1, 44100, 50},
		{"tags in lower case", lowerCase, ESF_MONO16, 1, 44100, 50},
		{"not RIFF", notRiff, 0, 0, 0, 0},
		{"fmt of 50 bytes", riffWave({wavChunk("fmt ", fmt50), data100}), 0, 0, 0, 0},
		{"fmt of 12 bytes", riffWave({wavChunk("fmt ", fmt12), data100}), 0, 0, 0, 0},
		{"no fmt", riffWave({data100}), 0, 0, 0, 0},
		{"no data", riffWave({fmtMono16}), 0, 0, 0, 0},
		{"empty data", riffWave({fmtMono16, wavChunk("data", {})}), 0, 0, 0, 0},
		{"only the RIFF header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, 0, 0, 0, 0},
		{"empty file", Bytes{}, 0, 0, 0, 0},
		{"data cut short plays what is there",
			riffWave({fmtMono16, wavChunkClaiming("data", 1000, countingBytes(400))}), ESF_MONO16, 1, 44100, 200},
		{"huge declared data size", riffWave({fmtMono16, wavChunkClaiming("data", 0xFFFFFFF0u, countingBytes(64))}),
			ESF_MONO16, 1, 44100, 32},
		{"huge chunk before data ends the walk",
			riffWave({fmtMono16, wavChunkClaiming("junk", 0xFFFFFFF0u, {}), data100}), 0, 0, 0, 0},
		{"fmt cut short", riffWave({wavChunkClaiming("fmt ", 16, fmt8)}), 0, 0, 0, 0},
		{"extensible mono", riffWave({wavChunk("fmt ", extensibleFormat(1, 44100, 16, 0x4)), data100}), ESF_MONO16, 1,
			44100, 50},
		{"extensible stereo 8-bit", riffWave({wavChunk("fmt ", extensibleFormat(2, 44100, 8, 0x3)), data100}),
			ESF_STEREO8, 2, 44100, 50},
		{"extensible rear pair", riffWave({wavChunk("fmt ", extensibleFormat(2, 44100, 16, 0x30)), data100}),
			ESF_REAR16, 2, 44100, 25},
		{"extensible quad", riffWave({wavChunk("fmt ", extensibleFormat(4, 44100, 16, 0x33)), data100}), ESF_QUAD16,
			4, 44100, 12},
		{"extensible 5.1", riffWave({wavChunk("fmt ", extensibleFormat(6, 48000, 16, 0x3F)), data100}), ESF_51CHN16,
			6, 48000, 8},
		{"extensible 6.1", riffWave({wavChunk("fmt ", extensibleFormat(7, 48000, 16, 0x13F)), data100}),
			ESF_61CHN16, 7, 48000, 7},
		{"extensible 7.1", riffWave({wavChunk("fmt ", extensibleFormat(8, 48000, 16, 0x63F)), data100}),
			ESF_71CHN16, 8, 48000, 6},
		{"extensible 5.1 with another mask", riffWave({wavChunk("fmt ", extensibleFormat(6, 48000, 16, 0x60F)), data100}),
			0, 0, 0, 0},
		{"extensible 8-bit 5.1", riffWave({wavChunk("fmt ", extensibleFormat(6, 48000, 8, 0x3F)), data100}), 0, 0, 0, 0},
		{"extensible float samples", riffWave({wavChunk("fmt ", extensibleFormat(1, 44100, 16, 0x4, 3)), data100}), 0,
			0, 0, 0},
	};
	for (const SWavCase& c : cases) {
		SCOPED_TRACE(c.Name);
		auto decoder = decode(c.File);
		EXPECT_EQ(decoder->getFormat(), c.Format);
		EXPECT_EQ(decoder->getTotalFrames(), c.Frames);
		if (c.Format == 0)
			continue;
		EXPECT_EQ(decoder->getChannels(), c.Channels);
		EXPECT_EQ(decoder->getSampleRate(), c.Rate);
		EXPECT_EQ(decoder->getName(), "sound.wav");
	}
}

TEST(CWavDecoder, ReadsStopAtTheEndOfTheDataChunkAndRewindStartsOver)
{
	const Bytes trailing(64, 0xEE);
	auto decoder = decode(riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16)), wavChunk("data", countingBytes(100)),
		wavChunk("LIST", trailing)}));
	ASSERT_EQ(decoder->getTotalFrames(), 50u);

	// Zeroed and larger than the 100 data bytes, so that a 0xEE from the chunk behind them would
	// show at samples[100].
	uint8_t samples[400] = {};
	// A mono 16-bit frame is two bytes: 30 frames fill bytes 0 to 59, so the next read starts at
	// 60. It asks for 100 frames, gets the 20 that are left and ends at byte 100.
	EXPECT_EQ(decoder->read(samples, 30), 30u);
	EXPECT_EQ(decoder->read(samples + 60, 100), 20u);
	EXPECT_EQ(decoder->read(samples + 100, 100), 0u);
	EXPECT_EQ(Bytes(samples, samples + 100), countingBytes(100));
	EXPECT_EQ(samples[100], 0u) << "the trailing chunk was read as samples";

	ASSERT_TRUE(decoder->rewind());
	uint8_t again[8] = {};
	EXPECT_EQ(decoder->read(again, 4), 4u);
	EXPECT_EQ(Bytes(again, again + 8), countingBytes(8));
}

TEST(CWavDecoder, UnsupportedSamplesAndCutFilesAreLogged)
{
	// The capture has to exist before decode() runs. No samples are read here, so the warnings
	// have to come without a call to read().
	test::CScopedLogCapture log;
	decode(riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 24)), wavChunk("data", countingBytes(96))}));
	ASSERT_EQ(log.sink().Lines.size(), 1u);
	EXPECT_EQ(log.sink().Lines[0].Source, "sound.wav");
	EXPECT_EQ(log.sink().Lines[0].Level, ELL_WARNING);

	decode(riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16)), wavChunkClaiming("data", 1000, countingBytes(10))}));
	// The line of the first file is still in the sink, so this one is searched for and not
	// counted.
	EXPECT_TRUE(log.contains("WAV data chunk is cut short by the end of the file", ELL_WARNING));
}

// The header check itself: every refusal clears the header.
TEST(CWavDecoder, HeaderParsingRefusesFormatsItDoesNotKnow)
{
	const Bytes data = wavChunk("data", countingBytes(8));
	Bytes floatIn40 = extensibleFormat(1, 44100, 16, 0x4);
	floatIn40[0] = 3; // IEEE float, in a chunk of the extensible size
	Bytes extensibleIn18 = pcmFormat(1, 44100, 16);
	// The two added bytes are zero. The tag written below is 0xFFFE, low byte first, which needs a
	// 40-byte chunk to carry its sub-format.
	extensibleIn18.resize(18);
	extensibleIn18[0] = char(0xfe);
	extensibleIn18[1] = char(0xff);
	Bytes notWave = riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16)), data});
	notWave[8] = 'X';
	const std::pair<const char*, Bytes> cases[] = {
		{"a float format of the extensible size", riffWave({wavChunk("fmt ", floatIn40), data})},
		{"an extensible tag in a short chunk", riffWave({wavChunk("fmt ", extensibleIn18), data})},
		{"no data", riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16))})},
		{"no format", riffWave({data})},
		{"not a wave", notWave},
	};
	for (const auto& [what, bytes] : cases) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "sound.wav"));
		WavHeader header;
		// A value other than zero beforehand, so that the 0 expected below shows that the refusal
		// cleared the field.
		header.DataSize = 7;
		EXPECT_FALSE(parseWavHeader(file.get(), header)) << what;
		EXPECT_EQ(header.DataSize, 0u) << what;
		EXPECT_EQ(header.Kind, EWHK_NONE) << what;
	}
	WavHeader header;
	EXPECT_FALSE(parseWavHeader(nullptr, header));
	auto good = CSmartPointer<irr::io::IReadFile>::adopt(
		test::createMemoryFile(riffWave({wavChunk("fmt ", pcmFormat(1, 44100, 16)), data}), "sound.wav"));
	EXPECT_TRUE(parseWavHeader(good.get(), header));
	EXPECT_EQ(header.Kind, EWHK_PCM);
}

TEST(CWavDecoder, NullFileGivesNoFrames)
{
	// Construction from null has to succeed and leave an empty decoder: reads return 0 and
	// rewind() reports failure.
	CWavDecoder decoder(nullptr);
	uint8_t samples[4];
	EXPECT_EQ(decoder.getTotalFrames(), 0u);
	EXPECT_EQ(decoder.read(samples, 1), 0u);
	EXPECT_FALSE(decoder.rewind());
}

} // namespace
} // namespace korvix
