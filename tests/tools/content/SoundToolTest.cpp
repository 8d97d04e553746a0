#include "tests/support/CTemporaryFolder.h"
#include "tests/support/SoundFiles.h"
#include "tests/tools/content/ContentToolRun.h"

#include "engine/core/CSmartPointer.h"
#include "engine/sound/COggDecoder.h"
#include "engine/sound/CWavDecoder.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

std::vector<int16_t> decodeAll(CSoundDecoder& decoder)
{
	std::vector<int16_t> samples;
	int16_t buffer[4096];
	while (const uint32_t frames = decoder.read(buffer, 4096 / std::max(1u, decoder.getChannels())))
		samples.insert(samples.end(), buffer, buffer + frames * decoder.getChannels());
	return samples;
}

CSmartPointer<CSoundDecoder> openDecoder(const std::string& path)
{
	const std::string bytes = readWholeFile(path);
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(createMemoryFile(Bytes(bytes.begin(), bytes.end()), path));
	if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0)
		return CSmartPointer<CSoundDecoder>::adopt(new COggDecoder(file.get()));
	return CSmartPointer<CSoundDecoder>::adopt(new CWavDecoder(file.get()));
}

// Both formats decode through the engine's decoders to the length the
// description asks for; loops are cut back to a rising zero crossing.
TEST(SoundTool, FilesDecodeToTheSynthesisedLength)
{
	struct SCase
	{
		const char* File;
		const char* Line;
		uint32_t Rate;
		// notes x note length: the loop is cut back from it, by less than one period
		uint32_t Nominal;
		uint32_t Period;
		bool Loop;
	};
	const SCase cases[] = {
		{"a/click.wav", "wave=square notes=C6 note=60 attack=1 release=30", 22050, 1323, 0, false},
		{"a/tune.wav", "wave=sine notes=C4,-,G4 note=100 rate=16000", 16000, 4800, 0, false},
		{"a/noise.ogg", "wave=noise notes=C4 note=200 rate=44100", 44100, 8820, 0, false},
		{"a/loop.ogg", "wave=triangle notes=C4,E4,G4 note=250 loop=yes", 22050, 16536, 85, true},
		{"a/loop.wav", "wave=sine notes=A4 note=500 attack=0 release=0 sustain=1 loop=yes", 22050, 11025, 51, true},
	};
	CTemporaryFolder root;
	std::string description;
	for (const SCase& c : cases)
		description += std::string("sound ") + c.File + " " + c.Line + "\n";
	root.writeFile("sounds.txt", description);
	const SToolRun run = runContentTool(SOUND_TOOL_PROGRAM, {root / "sounds.txt", root / "out"});
	ASSERT_EQ(run.Status, 0) << run.Output;

	for (const SCase& c : cases) {
		SCOPED_TRACE(c.File);
		CSmartPointer<CSoundDecoder> decoder = openDecoder(root / (std::string("out/") + c.File));
		ASSERT_EQ(decoder->getChannels(), 1u);
		EXPECT_EQ(decoder->getSampleRate(), c.Rate);
		EXPECT_EQ(decoder->getFormat(), ESF_MONO16);
		const std::vector<int16_t> samples = decodeAll(*decoder);
		EXPECT_EQ(samples.size(), decoder->getTotalFrames());
		if (!c.Loop) {
			EXPECT_EQ(samples.size(), c.Nominal);
			continue;
		}
		ASSERT_LE(samples.size(), c.Nominal);
		EXPECT_GT(samples.size() + c.Period, c.Nominal);
		if (std::string(c.File).find(".wav") != std::string::npos) {
			// the sample after the end would be the first at or above zero: the loop's start again
			EXPECT_LT(samples.back(), 0);
			EXPECT_EQ(samples.front(), 0);
		}
	}
}

} // namespace
} // namespace korvix::test
