/*
 * Checks how the sound processor turns a WAV file into a static sound and how it follows the audio
 * driver through device events. Both tests feed in-memory files through one load helper. The first
 * hands the processor its driver at construction, while the second starts without one and supplies
 * it by an event. There onEvent changes the driver held, and handleAll works on the cache passed
 * to it.
 */
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/sound/CSoundProcessor.h"
#include "engine/sound/CStaticSound.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/OpenALTesting.h"
#include "tests/support/SoundFiles.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// The audio driver's destruction: the engine has no class of this id.
class CAudioDriverDestroyed : public CEventSystemDevice
{
	KORVIX_EVENT_TYPE(CAudioDriverDestroyed, 11, CEventSystemDevice)
};

CSmartPointer<CContent> load(CSoundProcessor& processor, const test::Bytes& bytes)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "a.wav"));
	// Adopting takes over the reference that load returns, so a failed load shows up as an empty
	// pointer.
	return CSmartPointer<CContent>::adopt(processor.load(nullptr, file.get(), ContentId(nullptr, "sfx/a.wav")));
}

TEST(CSoundProcessor, LoadsThroughTheDriverItHolds)
{
	auto driver = test::makeOpenALDriver();
	ASSERT_TRUE(driver);
	auto processor = CSmartPointer<CSoundProcessor>::adopt(new CSoundProcessor(driver.get()));
	EXPECT_EQ(processor->getTypeCode(), ECT_SOUND);
	EXPECT_EQ(processor->getPriority(), 1u);
	EXPECT_TRUE(processor->getCategoryMask() & EEC_DEVICE);

	test::CScopedLogCapture log;
	auto sound = load(*processor, test::pcmWav(1, 22050, 16, 100));
	ASSERT_TRUE(dynamic_cast<CStaticSound*>(sound.get()));
	EXPECT_EQ(sound->getContentId().getName(), "sfx/a.wav");
	EXPECT_TRUE(log.contains("Loaded sound", ELL_INFORMATION));
	EXPECT_FALSE(processor->save(nullptr, sound.get(), nullptr, 0));

	// Without this, the message of the successful load above would still match. The 64 zero bytes
	// hold no RIFF header, so nothing is loaded.
	log.sink().Lines.clear();
	EXPECT_FALSE(load(*processor, test::Bytes(64, 0)));
	EXPECT_FALSE(log.contains("Loaded sound"));
}

TEST(CSoundProcessor, FollowsTheAudioDriverEvents)
{
	auto driver = test::makeOpenALDriver();
	ASSERT_TRUE(driver);
	auto processor = CSmartPointer<CSoundProcessor>::adopt(new CSoundProcessor(nullptr));
	EXPECT_FALSE(load(*processor, test::pcmWav(1, 22050, 16, 100)));

	CScopedEvent<CEventSystemDeviceAudioDriverCreated> created(driver.get());
	EXPECT_FALSE(processor->onEvent(created.get()));
	EXPECT_EQ(processor->getAudioDriver(), driver.get());
	auto sound = load(*processor, test::pcmWav(1, 22050, 16, 100));
	ASSERT_TRUE(sound);

	// the cache's references: event 11 releases them all and empties the map
	ContentMap cache;
	// The map stores raw pointers, so the cache's reference is taken by hand. handleAll gives it
	// back, hence before - 1, and the local pointer keeps the sound alive for that check.
	sound->grab();
	cache[sound->getContentId().getNameId()] = sound.get();
	const int before = sound->getReferenceCount();
	CScopedEvent<CAudioDriverDestroyed> destroyed;
	processor->handleAll(created.get(), cache);
	EXPECT_EQ(cache.size(), 1u);
	processor->handleAll(destroyed.get(), cache);
	EXPECT_TRUE(cache.empty());
	EXPECT_EQ(sound->getReferenceCount(), before - 1);

	EXPECT_FALSE(processor->onEvent(destroyed.get()));
	EXPECT_EQ(processor->getAudioDriver(), nullptr);
	// The same WAV loaded while a driver was held.
	EXPECT_FALSE(load(*processor, test::pcmWav(1, 22050, 16, 100)));
}

} // namespace
} // namespace korvix
