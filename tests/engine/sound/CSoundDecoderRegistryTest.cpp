/*
 * Tests how the registry finds a decoder for a file. A loader that accepts the file's name is
 * tried first; if that gives nothing, the content decides, and null is returned when no loader can
 * open the file. The decoder is recognised by its dynamic type and by a total of 1000 frames, the
 * length of both sample files.
 */
#include "engine/sound/COggDecoder.h"
#include "engine/sound/COggDecoderLoader.h"
#include "engine/sound/CSoundDecoderRegistry.h"
#include "engine/sound/CWavDecoder.h"
#include "engine/sound/CWavDecoderLoader.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::Bytes;

enum EKind
{
	NONE,
	WAV,
	OGG
};

// A null decoder fails both casts and so counts as NONE.
EKind kindOf(CSoundDecoder* decoder)
{
	if (dynamic_cast<CWavDecoder*>(decoder))
		return WAV;
	if (dynamic_cast<COggDecoder*>(decoder))
		return OGG;
	return NONE;
}

TEST(CSoundDecoderRegistry, ChoosesByNameThenByContent)
{
	const Bytes wav = test::pcmWav(1, 22050, 16, 1000);
	const Bytes ogg = test::encodeOgg(1, 22050, 1000, [](uint32_t f, int) { return (f % 50) / 50.0f - 0.5f; });
	struct SCase
	{
		const char* Name;
		const Bytes* File;
		EKind Kind;
	};
	const SCase cases[] = {
		{"a.wav", &wav, WAV},
		{"a.ogg", &ogg, OGG},
		{"A.OGG", &ogg, OGG},          // not by name, by content
		{"a.wav", &ogg, OGG},          // the WAV loader fails by name, Ogg by content
		{"a.ogg", &wav, WAV},
		{"a.wav.ogg", &wav, WAV},      // both names: WAV first
		{"a.wav.ogg", &ogg, OGG},
		{"music", &ogg, OGG},
		{"a.wav", nullptr, NONE},
	};
	// Used for the case without a File: a fitting name alone must not produce a decoder.
	const Bytes garbage(300, 0x41);
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(c.File ? *c.File : garbage, c.Name));
		auto decoder = CSmartPointer<CSoundDecoder>::adopt(getSoundDecoderRegistry()->openDecoder(file.get()));
		EXPECT_EQ(kindOf(decoder.get()), c.Kind);
		if (decoder) {
			EXPECT_EQ(decoder->getTotalFrames(), 1000u);
		}
	}
	EXPECT_EQ(getSoundDecoderRegistry()->openDecoder(nullptr), nullptr);
}

// The names each loader is tried with first; content decides the others.
TEST(CSoundDecoderRegistry, LoadersAcceptNamesThatHoldTheirExtension)
{
	const CWavDecoderLoader wav;
	const COggDecoderLoader ogg;
	// The extension with its dot may stand anywhere in the name, and case matters:
	// "sounds/a.wav.bak" is accepted for WAV, while "a.WAV" and a bare "wav" are not.
	const struct
	{
		const char* Name;
		bool Wav;
		bool Ogg;
	} cases[] = {
		{"a.wav", true, false},
		{"a.ogg", false, true},
		{"sounds/a.wav.bak", true, false},
		{"a.ogg.wav", true, true},
		{"a.WAV", false, false},
		{"a.OGG", false, false},
		{"wav", false, false},
		{"ogg", false, false},
		{"", false, false},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(wav.acceptsName(c.Name), c.Wav) << c.Name;
		EXPECT_EQ(ogg.acceptsName(c.Name), c.Ogg) << c.Name;
	}
}

TEST(CSoundDecoderRegistry, AnUnsupportedWavIsTriedOnce)
{
	test::CScopedLogCapture log;
	const Bytes wav = test::riffWave({test::wavChunk("fmt ", test::pcmFormat(1, 44100, 24)),
		test::wavChunk("data", test::countingBytes(96))});
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(wav, "a.wav"));
	EXPECT_EQ(getSoundDecoderRegistry()->openDecoder(file.get()), nullptr);
	// The file fits the WAV loader both by name and by content. One line in the log shows that the
	// loader which failed by name is not asked again by content.
	EXPECT_EQ(log.sink().Lines.size(), 1u);
}

} // namespace
} // namespace korvix
