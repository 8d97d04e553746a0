/*
 * Checks that the null driver keeps its settings and still asks the file system for each sound,
 * although it never returns one.
 */
#include "engine/sound/CNullAudioDriver.h"
#include "engine/sound/ISound.h"
#include "tests/support/CFileMapFileSystem.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(CNullAudioDriver, PlaysNothingButOpensThroughItsFileSystem)
{
	// An in-memory file system that notes each name it is asked to open.
	auto files = CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
	files->Files["sfx/click.wav"] = test::pcmWav(1, 22050, 16, 100);
	auto driver = CSmartPointer<IAudioDriver>::adopt(createNullAudioDriver(files.get()));

	EXPECT_EQ(driver->getDescription(), "Null audio device");
	EXPECT_EQ(driver->getStreamingThreshold(), 262144u);
	driver->setStreamingThreshold(131072);
	EXPECT_EQ(driver->getStreamingThreshold(), 131072u);

	// A present and a missing file both give null; only the list of opened names shows that the
	// driver tried both.
	EXPECT_EQ(driver->createSoundByName("sfx/click.wav", {}), nullptr);
	EXPECT_EQ(driver->createSoundByName("sfx/missing.wav", {}), nullptr);
	EXPECT_EQ(files->Opened, (std::vector<std::string>{"sfx/click.wav", "sfx/missing.wav"}));
	driver->setListener({1, 2, 3}, {0, 0, -1}, {}, {0, 1, 0});

	// Without a file system the same call must still answer null.
	auto withoutFiles = CSmartPointer<IAudioDriver>::adopt(createNullAudioDriver(nullptr));
	EXPECT_EQ(withoutFiles->createSoundByName("sfx/click.wav", {}), nullptr);
}

} // namespace
} // namespace korvix
