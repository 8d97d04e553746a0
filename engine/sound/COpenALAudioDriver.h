#pragma once

#include "engine/core/CMutex.h"
#include "engine/core/CThread.h"
#include "engine/sound/CNullAudioDriver.h"

#include <AL/alc.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace korvix {

class CStreamedSound;

// Plays through an OpenAL device. Its thread, the audio update thread, moves
// newly played streams from the start queue into the active list and refills
// the buffers of each playing stream. It sleeps while no stream plays, and
// while streams play it wakes when the first of their playing buffers is
// done (and the device has mixed past its end); a stream that starts, stops, pauses or changes volume wakes it. One
// lock guards both lists and every stream's decoder and buffer queue.
class COpenALAudioDriver : public CNullAudioDriver, public CThread
{
public:
	// frames per buffer of a streamed sound
	static constexpr uint32_t STREAM_CHUNK_FRAMES = 44100;

	explicit COpenALAudioDriver(io::IFileSystem* fileSystem);
	~COpenALAudioDriver() override;

	// Opens the device and context and starts the thread; false (logged) on failure.
	bool init();

	std::string getDescription() const override;
	ISound* createSound(irr::io::IReadFile* file, const ContentId& id) override;
	void setListener(const irr::core::vector3df& position, const irr::core::vector3df& direction,
		const irr::core::vector3df& velocity, const irr::core::vector3df& up) override;

	// A streamed sound over the file whatever its size (reference count 1), or null.
	ISound* createStreamedSound(irr::io::IReadFile* file, const ContentId& id);

	// Called by a stream on its first play and in its destructor.
	void addStream(CStreamedSound* stream);
	void removeStream(CStreamedSound* stream);

	// Lets the thread take a pass now. Any thread, with or without the stream lock.
	void wakeUpdateThread();

	// The block streams decode into before alBufferData copies it: one for
	// all, as the thread refills one stream at a time. Grows to at least the
	// bytes given, never shrinks; null when there is no memory for it. Both
	// under the stream lock.
	uint8_t* reserveStreamBlock(uint64_t bytes);
	uint8_t* getStreamBlock() const { return StreamBlock.get(); }

	// The stream lock; held by the thread around each stream's refill.
	CMutex& getStreamLock() { return StreamLock; }
	bool isRunning() const { return Running.load(); }
	// How often the device mixes, in ms (rounded up): a source's offset and
	// its played buffers move on only then.
	uint32_t getMixPeriodMs() const { return MixPeriodMs; }

protected:
	void run() override;

private:
	bool isActive(CStreamedSound* stream) const;
	// Until woken, or at most the time given (0: no limit).
	void waitForWake(uint32_t milliseconds);

	CMutex StreamLock;
	std::atomic<bool> Running{false};
	ALCdevice* Device = nullptr;
	ALCcontext* Context = nullptr;
	std::vector<CStreamedSound*> ActiveStreams;
	std::deque<CStreamedSound*> StartQueue;
	std::mutex WakeLock;
	std::condition_variable WakeSignal;
	bool WakeRequested = false;
	uint32_t MixPeriodMs = 0;
	std::unique_ptr<uint8_t[]> StreamBlock;
	uint64_t StreamBlockBytes = 0;
};

// A running OpenAL driver, or null (logged) when no device can be opened.
IAudioDriver* createOpenALAudioDriver(io::IFileSystem* fileSystem);

} // namespace korvix
