#include "engine/sound/COggDecoder.h"
#include "engine/sound/CStreamedSound.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFileMapFileSystem.h"
#include "tests/support/CForwardingDecoder.h"
#include "tests/support/OpenALTesting.h"
#include "tests/support/SoundFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace korvix {
namespace {

using test::sleepMs;
using test::waitFor;

// 16-bit frames counting up (mono unless told); records every call, from either thread. A
// read can be held until the test lets it go.
class CFakeDecoder : public CSoundDecoder
{
public:
	struct SCall
	{
		bool Rewind;
		uint32_t From;
		uint32_t Asked;
		uint32_t Got;
		bool operator==(const SCall& other) const
		{
			return Rewind == other.Rewind && From == other.From && Asked == other.Asked && Got == other.Got;
		}
	};

	CFakeDecoder(uint32_t frames, uint32_t rate, uint32_t format = ESF_MONO16, uint32_t channels = 1)
	{
		Name = "fake";
		Channels = channels;
		SampleRate = rate;
		Format = format;
		TotalFrames = frames;
	}

	bool rewind() override
	{
		std::lock_guard<std::mutex> guard(Mutex);
		Position = 0;
		Calls.push_back({true, 0, 0, 0});
		return !RewindFails;
	}

	uint32_t read(void* destination, uint32_t frames) override
	{
		std::unique_lock<std::mutex> guard(Mutex);
		if (Hold) {
			InRead = true;
			Changed.notify_all();
			Changed.wait(guard, [&] { return !Hold; });
			InRead = false;
		}
		const uint32_t got = std::min(frames, TotalFrames - Position);
		auto* samples = static_cast<int16_t*>(destination);
		for (uint32_t i = 0; i < got * Channels; ++i)
			samples[i] = int16_t((Position + i / Channels) & 0x7FFF);
		Calls.push_back({false, Position, frames, got});
		Position += got;
		++Reads;
		return got;
	}

	std::vector<SCall> calls()
	{
		std::lock_guard<std::mutex> guard(Mutex);
		return Calls;
	}
	size_t reads()
	{
		std::lock_guard<std::mutex> guard(Mutex);
		return Reads;
	}
	uint32_t framesDelivered()
	{
		std::lock_guard<std::mutex> guard(Mutex);
		uint32_t total = 0;
		for (const SCall& call : Calls)
			total += call.Got;
		return total;
	}
	void clearCalls()
	{
		std::lock_guard<std::mutex> guard(Mutex);
		Calls.clear();
	}
	void hold(bool hold)
	{
		std::lock_guard<std::mutex> guard(Mutex);
		Hold = hold;
		Changed.notify_all();
	}
	bool waitInRead()
	{
		std::unique_lock<std::mutex> guard(Mutex);
		return Changed.wait_for(guard, std::chrono::seconds(5), [&] { return InRead; });
	}

private:
	std::mutex Mutex;
	std::condition_variable Changed;
	std::vector<SCall> Calls;
	uint32_t Position = 0;
	size_t Reads = 0;
	bool Hold = false;
	bool InRead = false;

public:
	bool RewindFails = false;
};

// Keeps every sample a real decoder hands the stream.
class CRecordingDecoder : public test::CForwardingDecoder
{
public:
	using CForwardingDecoder::CForwardingDecoder;
	uint32_t read(void* destination, uint32_t frames) override
	{
		const uint32_t got = CForwardingDecoder::read(destination, frames);
		const auto* samples = static_cast<const int16_t*>(destination);
		std::lock_guard<std::mutex> guard(Mutex);
		Samples.insert(Samples.end(), samples, samples + size_t(got) * Channels);
		return got;
	}
	std::vector<int16_t> samples()
	{
		std::lock_guard<std::mutex> guard(Mutex);
		return Samples;
	}

private:
	std::mutex Mutex;
	std::vector<int16_t> Samples;
};

class CStreamedSoundTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = test::makeOpenALDriver(Files.get());
		ASSERT_TRUE(Driver);
	}

	// 100000 frames a second: a buffer of 44100 frames lasts 441 ms
	CSmartPointer<CStreamedSound> stream(uint32_t frames, uint32_t rate = 100000)
	{
		Decoder = CSmartPointer<CFakeDecoder>::adopt(new CFakeDecoder(frames, rate));
		return CSmartPointer<CStreamedSound>::adopt(
			new CStreamedSound(ContentId(), Driver.get(), Decoder.get(), COpenALAudioDriver::STREAM_CHUNK_FRAMES));
	}

	CSmartPointer<test::CFileMapFileSystem> Files =
		CSmartPointer<test::CFileMapFileSystem>::adopt(new test::CFileMapFileSystem());
	CSmartPointer<COpenALAudioDriver> Driver;
	CSmartPointer<CFakeDecoder> Decoder;
};

using SCall = CFakeDecoder::SCall;

TEST_F(CStreamedSoundTest, PlaysToTheEndInBuffersOf44100Frames)
{
	auto sound = stream(100000);
	ASSERT_TRUE(sound->play());
	EXPECT_EQ(sound->getState(), ESS_PLAYING);

	int32_t latest = 0;
	ASSERT_TRUE(waitFor([&] {
		if (sound->getState() != ESS_PLAYING)
			return true;
		latest = std::max(latest, sound->getPlayPositionMs());
		return false;
	}));
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	const std::vector<SCall> calls = Decoder->calls();
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ(calls[0], (SCall{true, 0, 0, 0}));
	EXPECT_EQ(calls[1], (SCall{false, 0, 44100, 44100}));
	EXPECT_EQ(calls[2], (SCall{false, 44100, 44100, 44100}));
	EXPECT_EQ(calls[3], (SCall{false, 88200, 44100, 11800}));
	EXPECT_EQ(Decoder->framesDelivered(), 100000u);
	// the first buffer alone lasts 441 ms: later ones count what came before
	EXPECT_GT(latest, 600);
}

TEST_F(CStreamedSoundTest, LoopingWrapsInsideARefillAndNeverRunsDry)
{
	auto sound = stream(50000);
	sound->setLooping(true);
	ASSERT_TRUE(sound->play());
	sleepMs(800); // longer than the 500 ms of the sound
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
	sound->stop();
	EXPECT_EQ(sound->getState(), ESS_STOPPED);

	const std::vector<SCall> calls = Decoder->calls();
	ASSERT_GE(calls.size(), 5u);
	EXPECT_EQ(calls[1], (SCall{false, 0, 44100, 44100}));
	// the second buffer: the last 5900 frames, then the first 38200 again
	EXPECT_EQ(calls[2], (SCall{false, 44100, 44100, 5900}));
	EXPECT_EQ(calls[3], (SCall{true, 0, 0, 0}));
	EXPECT_EQ(calls[4], (SCall{false, 0, 38200, 38200}));
}

// An Ogg file of two links, looping, in buffers that end inside a link: every
// pass of the loop delivers both links whole, from the first frame.
TEST_F(CStreamedSoundTest, ALoopingChainedOggStreamPlaysEveryLinkEachTime)
{
	test::Bytes bytes = test::encodeOgg(1, 22050, 3000, [](uint32_t f, int) { return 0.5f * std::sin(0.05f * f); });
	const test::Bytes second = test::encodeOgg(1, 22050, 2000, [](uint32_t f, int) { return 0.3f * std::sin(0.2f * f); });
	bytes.insert(bytes.end(), second.begin(), second.end());
	const auto open = [&] {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(bytes, "chained.ogg"));
		return CSmartPointer<COggDecoder>::adopt(new COggDecoder(file.get()));
	};
	auto whole = open();
	ASSERT_EQ(whole->getTotalFrames(), 5000u);
	std::vector<int16_t> once(6000);
	once.resize(whole->read(once.data(), 6000));
	ASSERT_EQ(once.size(), 5000u);

	auto recorder = CSmartPointer<CRecordingDecoder>::adopt(new CRecordingDecoder(open().get()));
	auto sound = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), recorder.get(), 4000));
	sound->setLooping(true);
	ASSERT_TRUE(sound->play());
	// three buffers: 12000 frames, the file two and a half times
	ASSERT_TRUE(waitFor([&] { return recorder->samples().size() >= 12000; }));
	sound->stop();
	const std::vector<int16_t> played = recorder->samples();
	for (size_t i = 0; i < 12000; ++i)
		ASSERT_EQ(played[i], once[i % 5000]) << "frame " << i;
}

TEST_F(CStreamedSoundTest, PlayAfterStopStartsOverWithThreeFreshBuffers)
{
	auto sound = stream(500000);
	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(waitFor([&] { return Decoder->reads() >= 3; }));
	sleepMs(50);
	sound->stop();
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	EXPECT_EQ(sound->getPlayPositionMs(), 0);
	Decoder->clearCalls();

	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(waitFor([&] { return Decoder->calls().size() >= 4; }));
	const std::vector<SCall> calls = Decoder->calls();
	EXPECT_EQ(calls[0], (SCall{true, 0, 0, 0}));
	EXPECT_EQ(calls[1], (SCall{false, 0, 44100, 44100}));
	EXPECT_EQ(calls[2], (SCall{false, 44100, 44100, 44100}));
	EXPECT_EQ(calls[3], (SCall{false, 88200, 44100, 44100}));
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
}

// The thread sleeps while nothing plays: a play wakes it, well within the
// 441 ms of one buffer, also for a stream it has seen before.
TEST_F(CStreamedSoundTest, APlayWakesTheSleepingThreadWithinOneBuffer)
{
	auto sound = stream(500000);
	for (int round = 0; round < 2; ++round) {
		sleepMs(150);
		const auto start = std::chrono::steady_clock::now();
		ASSERT_TRUE(sound->play());
		ASSERT_TRUE(waitFor([&] { return Decoder->reads() >= 3u * (round + 1); })) << "round " << round;
		EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(441)) << "round " << round;
		sound->stop();
	}
}

// A pass is due when the device has mixed past the end of the buffer playing
// now: earlier, the thread would find it still queued and sleep again; later
// than one mix after, the queue would shrink for nothing.
TEST_F(CStreamedSoundTest, TheNextPassIsDueOneMixAfterThePlayingBufferEnds)
{
	const uint32_t period = Driver->getMixPeriodMs();
	ASSERT_GT(period, 0u);
	auto sound = stream(500000);
	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(waitFor([&] { return Decoder->reads() >= 3; }));
	const uint32_t before = uint32_t(sound->getPlayPositionMs());
	ASSERT_LT(before, 441u) << "the first buffer is over already";
	uint32_t due = 0;
	{
		CScopedLock hold(Driver->getStreamLock());
		due = sound->getRefillDueMs();
	}
	const uint32_t after = uint32_t(sound->getPlayPositionMs());
	EXPECT_GE(due, 441 - std::min(after, 441u) + period);
	EXPECT_LE(due, 441 - before + period);

	sound->setPaused(true);
	CScopedLock hold(Driver->getStreamLock());
	EXPECT_EQ(sound->getRefillDueMs(), 0u) << "a paused stream needs no pass";
}

// The streams share one decode block: a stream with larger frames, played
// while a smaller one streams, grows it. (A block left too small overruns,
// which AddressSanitizer reports.)
TEST_F(CStreamedSoundTest, StreamsOfDifferentFrameSizesPlayAtOnce)
{
	auto monoDecoder = CSmartPointer<CFakeDecoder>::adopt(new CFakeDecoder(30000, 100000));
	auto stereoDecoder = CSmartPointer<CFakeDecoder>::adopt(new CFakeDecoder(30000, 100000, ESF_STEREO16, 2));
	auto mono = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), monoDecoder.get(), 5000));
	auto stereo =
		CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), stereoDecoder.get(), 10000));
	ASSERT_TRUE(mono->play());
	ASSERT_TRUE(waitFor([&] { return monoDecoder->reads() >= 3; }));
	ASSERT_TRUE(stereo->play());
	ASSERT_TRUE(waitFor([&] { return mono->getState() == ESS_STOPPED && stereo->getState() == ESS_STOPPED; }));
	EXPECT_EQ(monoDecoder->framesDelivered(), 30000u);
	EXPECT_EQ(stereoDecoder->framesDelivered(), 30000u);
}

TEST_F(CStreamedSoundTest, PausedBeforeTheFirstUpdateWaitsForTheResume)
{
	auto sound = stream(500000);
	{
		// the thread cannot take the stream between the two calls
		CScopedLock hold(Driver->getStreamLock());
		ASSERT_TRUE(sound->play());
		sound->setPaused(true);
	}
	ASSERT_TRUE(waitFor([&] { return Decoder->reads() >= 3; })) << "primed while paused";
	sleepMs(100);
	EXPECT_EQ(sound->getState(), ESS_PAUSED);
	EXPECT_EQ(sound->getPlayPositionMs(), 0);

	sound->setPaused(false);
	EXPECT_EQ(sound->getState(), ESS_PLAYING);
	EXPECT_TRUE(waitFor([&] { return sound->getPlayPositionMs() > 20; }));
}

TEST_F(CStreamedSoundTest, StopDuringARefillWaitsForIt)
{
	auto sound = stream(500000);
	Decoder->hold(true);
	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(Decoder->waitInRead()); // the thread is priming, under the stream lock
	std::thread release([&] {
		sleepMs(50);
		Decoder->hold(false);
	});
	sound->stop();
	const size_t readsAtStop = Decoder->reads();
	release.join();
	EXPECT_GE(readsAtStop, 1u) << "stop went ahead of the refill";
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	sleepMs(50);
	EXPECT_EQ(Decoder->reads(), readsAtStop) << "a stopped stream was refilled";
}

TEST_F(CStreamedSoundTest, DestroyedDuringARefillOrInTheStartQueue)
{
	{
		auto sound = stream(500000);
		Decoder->hold(true);
		ASSERT_TRUE(sound->play());
		ASSERT_TRUE(Decoder->waitInRead());
		std::thread release([&] {
			sleepMs(50);
			Decoder->hold(false);
		});
		sound = nullptr;
		EXPECT_GE(Decoder->reads(), 1u);
		release.join();
		EXPECT_EQ(Decoder->getReferenceCount(), 1);
	}
	{
		auto sound = stream(500000);
		{
			CScopedLock hold(Driver->getStreamLock());
			ASSERT_TRUE(sound->play());
			sound = nullptr;
		}
		sleepMs(50);
		EXPECT_EQ(Decoder->reads(), 0u);
	}
}

TEST_F(CStreamedSoundTest, AStreamKeepsItsDriver)
{
	auto sound = stream(20000);
	COpenALAudioDriver* driver = Driver.get();
	Driver = nullptr;
	EXPECT_EQ(driver->getReferenceCount(), 1);
	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(waitFor([&] { return sound->getState() == ESS_STOPPED; }));
	EXPECT_EQ(Decoder->framesDelivered(), 20000u);
	sound = nullptr; // and the driver with it, thread and all
}

TEST_F(CStreamedSoundTest, WithoutAnOpenALFormatPlayFailsAndSaysSo)
{
	Decoder = CSmartPointer<CFakeDecoder>::adopt(new CFakeDecoder(1000, 44100, ESF_UNSUPPORTED));
	auto sound = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), Decoder.get(), 44100));
	test::CScopedLogCapture log;
	EXPECT_FALSE(sound->play());
	EXPECT_TRUE(log.contains("Failed to play streamed sound", ELL_ERROR));
	EXPECT_EQ(sound->getState(), ESS_STOPPED);

	auto none = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), nullptr, 44100));
	EXPECT_FALSE(none->play());
}

// The source runs dry while a refill is held: the two buffers it played out
// meanwhile are taken out, counted and refilled, so the restart neither plays
// them again nor loses their time. Right after the restart the play position
// is past all three buffers played (300 ms); the end is the stream's length.
TEST_F(CStreamedSoundTest, AnUnderrunRefillsTheBuffersPlayedMeanwhile)
{
	// buffers of 10000 frames at 100000 frames a second: 100 ms each, 1 s in all
	Decoder = CSmartPointer<CFakeDecoder>::adopt(new CFakeDecoder(100000, 100000));
	auto sound = CSmartPointer<CStreamedSound>::adopt(new CStreamedSound(ContentId(), Driver.get(), Decoder.get(), 10000));
	ASSERT_TRUE(sound->play());
	ASSERT_TRUE(waitFor([&] { return Decoder->reads() >= 3; }));
	// the first refill waits until the two buffers still queued have played out
	Decoder->hold(true);
	ASSERT_TRUE(Decoder->waitInRead());
	std::this_thread::sleep_for(std::chrono::milliseconds(400));
	Decoder->hold(false);
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_GE(sound->getPlayPositionMs(), 300);

	int32_t latest = 0;
	ASSERT_TRUE(waitFor([&] {
		if (sound->getState() != ESS_PLAYING)
			return true;
		latest = std::max(latest, sound->getPlayPositionMs());
		return false;
	}));
	EXPECT_EQ(Decoder->framesDelivered(), 100000u);
	EXPECT_LE(latest, 1000);
}

TEST_F(CStreamedSoundTest, APlayRefusedByItsDecoderSaysSoAndStartsNothing)
{
	auto sound = stream(1000);
	Decoder->RewindFails = true;
	test::CScopedLogCapture log;
	EXPECT_FALSE(sound->play());
	EXPECT_TRUE(log.contains("Streamed sound not played: its decoder cannot go back to the start", ELL_ERROR));
	EXPECT_EQ(sound->getState(), ESS_STOPPED);
	// the audio thread never sees it: no read is made
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(Decoder->reads(), 0u);
}

TEST_F(CStreamedSoundTest, ACloneOpensTheVeryFileOfItsOriginal)
{
	const test::Bytes wav = test::pcmWav(1, 44100, 16, 1000);
	Files->Files["/game/assets/music/theme.wav"] = wav;
	// the identity holds the path the content manager resolved and opened
	const ContentId id(nullptr, "/game/assets/music/theme.wav");
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createMemoryFile(wav, "theme.wav"));
	auto original = CSmartPointer<ISound>::adopt(Driver->createStreamedSound(file.get(), id));
	ASSERT_TRUE(dynamic_cast<CStreamedSound*>(original.get()));
	EXPECT_EQ(original->getContentFlags(), uint32_t(ECF_NEVER_CACHED));
	EXPECT_EQ(original->getTypeCode(), ECT_SOUND);
	original->setVolume(0.25f);
	original->setLooping(true);
	original->setPosition({4, 5, 6});

	auto copy = CSmartPointer<ISound>::adopt(original->clone());
	ASSERT_TRUE(dynamic_cast<CStreamedSound*>(copy.get()));
	EXPECT_EQ(Files->Opened, std::vector<std::string>{"/game/assets/music/theme.wav"});
	EXPECT_EQ(copy->getContentId(), id);
	EXPECT_FLOAT_EQ(copy->getVolume(), 0.25f);
	EXPECT_TRUE(copy->getLooping());
	EXPECT_EQ(copy->getPosition(), irr::core::vector3df(4, 5, 6));

	Files->Files.clear();
	EXPECT_EQ(original->clone(), nullptr);
}

} // namespace
} // namespace korvix
