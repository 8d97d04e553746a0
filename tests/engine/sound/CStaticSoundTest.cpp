/*
 * Plays short generated WAV sounds through an OpenAL driver and checks their states, looping,
 * cloning and lifetime. The fixture makes a new driver for each test, and its load helper turns a
 * frame count into a sound.
 */
#include "engine/sound/CStaticSound.h"
#include "tests/support/OpenALTesting.h"
#include "tests/support/SoundFiles.h"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace korvix {
namespace {

using test::waitFor;

class CStaticSoundTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = test::makeOpenALDriver();
		// A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
		// Driver unchecked.
		ASSERT_TRUE(Driver);
	}

	CSmartPointer<CStaticSound> load(uint32_t frames, uint32_t rate = 44100)
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(
			test::createMemoryFile(test::pcmWav(1, rate, 16, frames), "a.wav"));
		// The cast gives null for any other kind of sound, so callers assert the result before
		// using it.
		auto* sound = dynamic_cast<CStaticSound*>(Driver->createSound(file.get(), ContentId()));
		return CSmartPointer<CStaticSound>::adopt(sound);
	}

	CSmartPointer<COpenALAudioDriver> Driver;
};

TEST_F(CStaticSoundTest, PlaysToItsEndAndAResumeDoesNotStartItAgain)
{
	auto sound = load(2205); // 50 ms
	ASSERT_TRUE(sound);
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	EXPECT_EQ(sound->getPlayPositionMs(), 0);
	ASSERT_TRUE(sound->play());
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
	ASSERT_TRUE(waitFor([&] { return sound->getState() == ESS_STOPPED; }));

	// Resuming affects a paused sound only; one that has reached its end stays stopped until play
	// is called.
	sound->setPaused(false);
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	ASSERT_TRUE(sound->play());
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
}

TEST_F(CStaticSoundTest, PauseResumeStopAndLooping)
{
	auto sound = load(4410); // 100 ms
	ASSERT_TRUE(sound);
	sound->setLooping(true);
	ASSERT_TRUE(sound->play());
	// Two and a half passes of 100 ms, so a sound that did not loop would have stopped by now.
	test::sleepMs(250);
	EXPECT_EQ(sound->getState(), ESS_PLAYING) << "a looping sound runs past its end";

	sound->setPaused(true);
	EXPECT_EQ(sound->getState(), ESS_PAUSED);
	const int32_t pausedAt = sound->getPlayPositionMs();
	EXPECT_GE(pausedAt, 0);
	EXPECT_LT(pausedAt, 100);
	test::sleepMs(30);
	EXPECT_EQ(sound->getPlayPositionMs(), pausedAt);

	sound->setPaused(false);
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
	sound->stop();
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
}

TEST_F(CStaticSoundTest, ClonesShareOneBufferThatGoesWithTheLast)
{
	auto sound = load(1000);
	ASSERT_TRUE(sound);
	sound->setVolume(0.5f);
	sound->setLooping(true);
	sound->setPosition({1, 2, 3});
	auto first = CSmartPointer<ISound>::adopt(sound->clone());
	auto second = CSmartPointer<ISound>::adopt(first->clone());
	auto* copy = dynamic_cast<CStaticSound*>(second.get());
	ASSERT_TRUE(copy);
	EXPECT_EQ(copy->getBuffer(), sound->getBuffer());
	EXPECT_EQ(dynamic_cast<CStaticSound*>(first.get())->getBuffer(), sound->getBuffer());
	// One reference for each of the three sounds, even though the second clone was made from the
	// first.
	EXPECT_EQ(sound->getBuffer()->getReferenceCount(), 3);
	EXPECT_FLOAT_EQ(copy->getVolume(), 0.5f);
	EXPECT_TRUE(copy->getLooping());
	EXPECT_EQ(copy->getPosition(), irr::core::vector3df(1, 2, 3));
	// Playing ties the shared buffer to the clones' sources. OpenAL refuses to delete a buffer
	// still attached to a source, so the last check below also shows that a released sound
	// detaches it.
	ASSERT_TRUE(first->play());
	ASSERT_TRUE(second->play());

	// Saved now, because the buffer object cannot be asked for its name after the last sound is
	// gone.
	const ALuint name = sound->getBuffer()->getName();
	ASSERT_TRUE(alIsBuffer(name));
	sound = nullptr;
	first = nullptr;
	EXPECT_TRUE(alIsBuffer(name));
	second = nullptr;
	EXPECT_FALSE(alIsBuffer(name));
}

TEST_F(CStaticSoundTest, ASoundReleasedAfterItsDriverIsHarmless)
{
	auto sound = load(1000);
	ASSERT_TRUE(sound);
	ASSERT_TRUE(sound->play());
	// Gives up the fixture's reference while the sound is started; stop, getState and the final
	// release must all still work afterwards.
	Driver = nullptr;
	sound->stop();
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	sound = nullptr;
}

} // namespace
} // namespace korvix
