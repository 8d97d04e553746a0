/*
 * Encodes short sounds in memory and checks what the Ogg Vorbis decoder makes of them: format,
 * length, channel order, rewinding, and files that are damaged, cut off or joined. Most tests go
 * through decode() and readAll(), then compare whole sample vectors, so a rewind has to reproduce
 * every sample. Input that cannot be decoded shows as zero frames and a refused rewind, not as an
 * error of its own.
 */
#include "engine/sound/COggDecoder.h"
#include "tests/support/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <vector>

namespace korvix {
namespace {

using test::Bytes;

constexpr float PI = 3.14159265f;

// The local file pointer is released on return, so the decoder has to hold its own reference to
// the file.
CSmartPointer<COggDecoder> decode(const Bytes& bytes)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "sound.ogg"));
	return CSmartPointer<COggDecoder>::adopt(new COggDecoder(file.get()));
}

// A 440 Hz sine at half of full scale, which leaves room for the small overshoots of a lossy
// codec.
float tone(uint32_t frame, int rate) { return 0.5f * std::sin(2 * PI * 440.0f * float(frame) / float(rate)); }

// Asks for 1000 frames more than the decoder announces, so that a sound longer than its stated
// total would show. The result is cut to what came: 5000 stereo frames give 10000 samples.
std::vector<int16_t> readAll(COggDecoder& decoder)
{
	std::vector<int16_t> samples(size_t(decoder.getTotalFrames() + 1000) * decoder.getChannels());
	const uint32_t frames = decoder.read(samples.data(), decoder.getTotalFrames() + 1000);
	samples.resize(size_t(frames) * decoder.getChannels());
	return samples;
}

TEST(COggDecoder, ChannelLayoutsRatesAndExactLength)
{
	struct SCase
	{
		int Channels;
		int Rate;
		uint32_t Format;
	};
	// Three channels have no matching format, so the last case expects format 0 and a decoder that
	// yields nothing.
	const SCase cases[] = {{1, 22050, ESF_MONO16}, {2, 44100, ESF_STEREO16}, {4, 44100, ESF_QUAD16},
		{6, 48000, ESF_51CHN16}, {3, 44100, 0}};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Channels);
		const Bytes file = test::encodeOgg(c.Channels, c.Rate, 5000, [&](uint32_t f, int) { return tone(f, c.Rate); });
		ASSERT_FALSE(file.empty());
		auto decoder = decode(file);
		EXPECT_EQ(decoder->getFormat(), c.Format);
		if (c.Format == 0) {
			EXPECT_EQ(decoder->getTotalFrames(), 0u);
			int16_t samples[16];
			EXPECT_EQ(decoder->read(samples, 4), 0u);
			EXPECT_FALSE(decoder->rewind());
			continue;
		}
		EXPECT_EQ(decoder->getChannels(), uint32_t(c.Channels));
		EXPECT_EQ(decoder->getSampleRate(), uint32_t(c.Rate));
		EXPECT_EQ(decoder->getTotalFrames(), 5000u);
		EXPECT_EQ(decoder->getName(), "sound.ogg");

		const std::vector<int16_t> first = readAll(*decoder);
		EXPECT_EQ(first.size(), 5000u * c.Channels);
		ASSERT_TRUE(decoder->rewind());
		EXPECT_EQ(readAll(*decoder), first);
	}
}

TEST(COggDecoder, SixChannelsComeOutInOpenALOrder)
{
	// Vorbis order: front left, centre, front right, rear left, rear right, LFE;
	// OpenAL order: front left, front right, centre, LFE, rear left, rear right
	const int openALChannel[6] = {0, 2, 1, 4, 5, 3};
	for (int loud = 0; loud < 6; ++loud) {
		SCOPED_TRACE(loud);
		// One channel at a time carries a 60 Hz tone, low enough for the LFE channel too, and the
		// rest are silent.
		const Bytes file = test::encodeOgg(6, 48000, 4800,
			[&](uint32_t f, int c) { return c == loud ? 0.5f * std::sin(2 * PI * 60.0f * float(f) / 48000.0f) : 0.0f; });
		auto decoder = decode(file);
		ASSERT_EQ(decoder->getFormat(), ESF_51CHN16);
		const std::vector<int16_t> samples = readAll(*decoder);
		ASSERT_EQ(samples.size(), 4800u * 6);

		double energy[6] = {};
		// Sums the squares for each interleaved place. The codec may leave traces in silent
		// channels, so the largest sum is looked for, not the only nonzero one. With the centre
		// loud (1 in Vorbis order), place 2 must win.
		for (size_t i = 0; i < samples.size(); ++i)
			energy[i % 6] += double(samples[i]) * samples[i];
		const int loudest = int(std::max_element(energy, energy + 6) - energy);
		EXPECT_EQ(loudest, openALChannel[loud]);
	}
}

TEST(COggDecoder, DamagedAndForeignFilesGiveNoFrames)
{
	const Bytes good = test::encodeOgg(1, 22050, 4000, [](uint32_t f, int) { return tone(f, 22050); });
	Bytes headersOnly(good.begin(), good.begin() + 200);
	Bytes corrupt = good;
	// Every page of an Ogg file has a header of at least 27 bytes, so changing each seventh byte
	// hits all of them and breaks their checksums.
	for (size_t i = 0; i < corrupt.size(); i += 7)
		corrupt[i] ^= 0x5A;
	const Bytes cases[] = {{}, headersOnly, corrupt, test::pcmWav(1, 22050, 16, 100), Bytes(5000, 0)};
	for (const Bytes& file : cases) {
		auto decoder = decode(file);
		EXPECT_EQ(decoder->getTotalFrames(), 0u);
		int16_t samples[16];
		EXPECT_EQ(decoder->read(samples, 8), 0u);
		EXPECT_FALSE(decoder->rewind());
	}
}

// A file whose reads fail (answer -1) from a byte on, as a disk error does.
class CFailingReadFile : public irr::io::IReadFile
{
public:
	// Takes over the single reference of the memory file, which the destructor drops. Position and
	// size stay those of the full file; only reading fails.
	CFailingReadFile(const Bytes& bytes, long failFrom)
		: File(test::createMemoryFile(bytes, "failing.ogg")), FailFrom(failFrom)
	{
	}
	~CFailingReadFile() override { File->drop(); }

	irr::s32 read(void* buffer, irr::u32 sizeToRead) override
	{
		if (File->getPos() >= FailFrom)
			return -1;
		// A read that crosses the limit is shortened to the good bytes before it. With the limit
		// at 1000 and the position at 900, a request for 4096 gives 100 bytes, and the next one
		// fails.
		const long room = FailFrom - File->getPos();
		return File->read(buffer, std::min<irr::u32>(sizeToRead, irr::u32(room)));
	}
	bool seek(long finalPos, bool relativeMovement) override { return File->seek(finalPos, relativeMovement); }
	long getSize() const override { return File->getSize(); }
	long getPos() const override { return File->getPos(); }
	const irr::io::path& getFileName() const override { return File->getFileName(); }

private:
	irr::io::IReadFile* File;
	long FailFrom;
};

TEST(COggDecoder, AReadThatFailsEndsTheSoundWhereItFailed)
{
	const Bytes good = test::encodeOgg(1, 22050, 22050, [](uint32_t f, int) { return tone(f, 22050); });
	// Failing at 0 hits the headers, so not even a length is known; failing half way lets the
	// sound start but not reach its 22050 frames.
	for (const long failFrom : {long(0), long(good.size() / 2)}) {
		SCOPED_TRACE(failFrom);
		auto file = CSmartPointer<CFailingReadFile>::adopt(new CFailingReadFile(good, failFrom));
		auto decoder = CSmartPointer<COggDecoder>::adopt(new COggDecoder(file.get()));
		std::vector<int16_t> samples(30000);
		const uint32_t frames = decoder->read(samples.data(), 30000);
		EXPECT_LT(frames, 22050u);
		if (failFrom == 0)
			EXPECT_EQ(decoder->getTotalFrames(), 0u);
	}
}

// Ogg files joined end to end form a chained stream. The caller has set up its buffer for mono, so
// reading must end after the 3000 mono frames and not run on into stereo data.
TEST(COggDecoder, ReadingStopsAtAChainedLinkWithAnotherLayout)
{
	Bytes file = test::encodeOgg(1, 22050, 3000, [](uint32_t f, int) { return tone(f, 22050); });
	const Bytes stereo = test::encodeOgg(2, 22050, 3000, [](uint32_t f, int) { return tone(f, 22050); });
	file.insert(file.end(), stereo.begin(), stereo.end());
	auto decoder = decode(file);
	ASSERT_EQ(decoder->getFormat(), ESF_MONO16);
	std::vector<int16_t> samples(20000);
	EXPECT_EQ(decoder->read(samples.data(), 10000), 3000u);
}

// A file with damaged pages and lacing values beyond its page bodies: once
// made vorbisfile corrupt the heap after a PCM seek. Now it decodes to what
// it holds, or to nothing, as often as it is rewound.
TEST(COggDecoder, ADamagedFileReadsTheSameAfterEveryRewind)
{
	std::ifstream in(TEST_FIXTURES_FOLDER "/sound/damaged-pagein.ogg", std::ios::binary);
	// The extra parentheses keep this from being parsed as a function declaration.
	const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// A file that could not be opened would give an empty vector, and the checks below would then
	// pass without testing anything.
	ASSERT_EQ(bytes.size(), 4702u);
	auto decoder = decode(bytes);
	const std::vector<int16_t> first = readAll(*decoder);
	EXPECT_LE(first.size(), size_t(decoder->getTotalFrames()) * decoder->getChannels());
	// A refused rewind ends the loop without failing, as the file may also decode to nothing.
	for (int loop = 0; loop < 3 && decoder->rewind(); ++loop)
		EXPECT_EQ(readAll(*decoder), first) << loop;
}

TEST(COggDecoder, AChainedFileOfOneLayoutLoopsThroughEveryLink)
{
	Bytes file = test::encodeOgg(1, 22050, 3000, [](uint32_t f, int) { return tone(f, 22050); });
	// Half as loud as the first link, so playing the wrong link after a rewind would change the
	// samples and not just their number.
	const Bytes second = test::encodeOgg(1, 22050, 2000, [](uint32_t f, int) { return 0.5f * tone(f, 22050); });
	file.insert(file.end(), second.begin(), second.end());
	auto decoder = decode(file);
	ASSERT_EQ(decoder->getTotalFrames(), 5000u);
	const std::vector<int16_t> first = readAll(*decoder);
	ASSERT_EQ(first.size(), 5000u);
	for (int loop = 0; loop < 2; ++loop) {
		ASSERT_TRUE(decoder->rewind());
		EXPECT_EQ(readAll(*decoder), first);
	}
}

} // namespace
} // namespace korvix
