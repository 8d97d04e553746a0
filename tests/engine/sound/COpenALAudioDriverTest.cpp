/*
 * Tests the OpenAL driver on the library's null backend: opening and describing the device,
 * choosing between a static and a streamed sound, refusing input that gives no audio, and finding
 * sounds by name. Each test asks for its own driver and feeds it WAV data built in memory. The
 * driver's results are raw pointers to objects that the caller must release, so they go straight
 * into smart pointers.
 */
#include "engine/sound/COpenALAudioDriver.h"
#include "engine/sound/CStaticSound.h"
#include "engine/sound/CStreamedSound.h"
#include "tests/support/CFileMapFileSystem.h"
#include "tests/support/OpenALTesting.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::Bytes;

CSmartPointer<ISound> createSound(IAudioDriver& driver, const Bytes& bytes, const std::string& name = "a.wav")
{
	// adopt() takes over the reference that the call returned. Constructing the pointer the usual
	// way would add a second one, and the object would leak.
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, name));
	return CSmartPointer<ISound>::adopt(driver.createSound(file.get(), ContentId()));
}

TEST(COpenALAudioDriver, OpensTheDefaultDeviceAndDescribesIt)
{
	auto driver = test::makeOpenALDriver();
	ASSERT_TRUE(driver) << "OpenAL Soft with ALSOFT_DRIVERS=null must open";
	EXPECT_TRUE(driver->isRunning());
	EXPECT_TRUE(driver->isStarted());
	EXPECT_EQ(driver->getDescription(), "OpenAL\n Device: OpenAL Soft\n Available devices: OpenAL Soft \n");
	EXPECT_EQ(driver->getStreamingThreshold(), 262144u);
}

TEST(COpenALAudioDriver, DecodedSizeAgainstTheThresholdChoosesStaticOrStreamed)
{
	auto driver = test::makeOpenALDriver();
	ASSERT_TRUE(driver);
	struct SCase
	{
		uint32_t Threshold;
		uint16_t Channels;
		uint16_t Bits;
		uint32_t Frames;
		bool Streamed;
	};
	// The decoded size is frames * channels * bits / 8, and a size equal to the threshold is still
	// static: 65536 mono 16-bit frames are 131072 bytes, while one more frame makes 131074 and
	// streams. A threshold of 0 streams even a single byte.
	const SCase cases[] = {
		{131072, 1, 16, 65536, false},
		{131072, 1, 16, 65537, true},
		{131072, 2, 16, 32768, false},
		{131072, 2, 16, 32769, true},
		{131072, 1, 8, 131072, false},
		{131072, 2, 8, 65537, true},
		{0, 1, 8, 1, true},
		{UINT32_MAX, 1, 16, 200000, false},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(testing::Message() << c.Threshold << " " << c.Channels << "x" << c.Bits << " " << c.Frames);
		driver->setStreamingThreshold(c.Threshold);
		auto sound = createSound(*driver, test::pcmWav(c.Channels, 44100, c.Bits, c.Frames));
		ASSERT_TRUE(sound);
		EXPECT_EQ(dynamic_cast<CStreamedSound*>(sound.get()) != nullptr, c.Streamed);
		EXPECT_EQ(dynamic_cast<CStaticSound*>(sound.get()) != nullptr, !c.Streamed);
	}
}

TEST(COpenALAudioDriver, FilesThatDecodeToNothingGiveNoSound)
{
	auto driver = test::makeOpenALDriver();
	ASSERT_TRUE(driver);
	const Bytes files[] = {Bytes{}, Bytes(400, 0x41),
		test::riffWave({test::wavChunk("fmt ", test::pcmFormat(1, 44100, 24)), test::wavChunk("data", Bytes(96))})};
	for (const Bytes& file : files) {
		EXPECT_FALSE(createSound(*driver, file));
		// With a threshold of 0 any decodable file would stream, so both ways of making a sound
		// have to refuse the input.
		driver->setStreamingThreshold(0);
		EXPECT_FALSE(createSound(*driver, file));
		driver->setStreamingThreshold(262144);
	}
	EXPECT_EQ(driver->createSound(nullptr, ContentId()), nullptr);
}

TEST(COpenALAudioDriver, SoundsByNameComeThroughTheFileSystem)
{
	auto files = CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
	files->Files["sfx/click.wav"] = test::pcmWav(1, 22050, 16, 100);
	auto driver = test::makeOpenALDriver(files.get());
	ASSERT_TRUE(driver);
	auto sound = CSmartPointer<ISound>::adopt(driver->createSoundByName("sfx/click.wav", ContentId()));
	EXPECT_TRUE(dynamic_cast<CStaticSound*>(sound.get()));
	EXPECT_EQ(driver->createSoundByName("sfx/none.wav", ContentId()), nullptr);
}

} // namespace
} // namespace korvix
