/*
 * Opens an OpenAL device and turns files into static or streamed sounds by their decoded size. A
 * stream enters StartQueue on its first play; the update thread moves it to ActiveStreams and
 * refills it until it is removed. StreamLock guards both lists and the refills, while WakeLock
 * guards just the wake flag. Running gates sound creation, listener changes and the thread's loop,
 * so init must succeed before the driver is used.
 */
#include "engine/sound/COpenALAudioDriver.h"

#include "engine/core/CLogger.h"
#include "engine/sound/CSoundBuffer.h"
#include "engine/sound/CSoundDecoder.h"
#include "engine/sound/CSoundDecoderRegistry.h"
#include "engine/sound/CStaticSound.h"
#include "engine/sound/CStreamedSound.h"

#include <AL/al.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace korvix {

COpenALAudioDriver::COpenALAudioDriver(io::IFileSystem* fileSystem) : CNullAudioDriver(fileSystem) {}

COpenALAudioDriver::~COpenALAudioDriver()
{
	// Cleared before the wake, so that the woken thread sees it and leaves its loop. The join must
	// come before the context goes, as refills still use it.
	Running.store(false);
	wakeUpdateThread();
	join();
	// another driver may have made its own context current since
	if (Context && alcGetCurrentContext() == Context)
		alcMakeContextCurrent(nullptr);
	if (Context)
		alcDestroyContext(Context);
	if (Device)
		alcCloseDevice(Device);
}

bool COpenALAudioDriver::init()
{
	Device = alcOpenDevice("Generic Software");
	// OpenAL Soft has no device of that name: its default one
	if (!Device)
		Device = alcOpenDevice(nullptr);
	if (!Device) {
		// expected on a machine without a sound card: the application plays on silently
		getLogger()->log("Failed to open the OpenAL audio device", ELL_WARNING);
		return false;
	}
	Context = alcCreateContext(Device, nullptr);
	if (!Context) {
		alcCloseDevice(Device);
		Device = nullptr;
		getLogger()->log("Failed to create the OpenAL audio context", ELL_ERROR);
		return false;
	}
	// mixes per second; without an answer, a period no device is slower than
	ALCint refresh = 0;
	alcGetIntegerv(Device, ALC_REFRESH, 1, &refresh);
	// Rounded up: a refresh of 60 gives 1059 / 60 = 17 ms, not 16.
	MixPeriodMs = refresh > 0 ? uint32_t((1000 + refresh - 1) / refresh) : 50;
	// Set before setListener, which does nothing while this is false, and before start, as the
	// thread's loop would otherwise end at once.
	Running.store(true);
	alcMakeContextCurrent(Context);
	setListener({0, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0, 1, 0});
	if (!start()) {
		// The device and context stay open here; the destructor releases them.
		Running.store(false);
		getLogger()->log("Failed to create the OpenAL update thread", ELL_ERROR);
		return false;
	}
	return true;
}

std::string COpenALAudioDriver::getDescription() const
{
	std::string text = "OpenAL\n Device: ";
	if (Device) {
		if (const ALCchar* name = alcGetString(Device, ALC_DEVICE_SPECIFIER))
			text += name;
	}
	text += "\n";
	if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE) {
		text += " Available devices: ";
		// names one after another, the list ended by an empty one
		const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
		if (!list || !*list)
			text += "none";
		// Steps over each name and its terminator, so "A", "B" and the empty end give "A B ".
		for (; list && *list; list += std::strlen(list) + 1)
			text += std::string(list) + " ";
		text += "\n";
	}
	return text;
}

// Velocity and up are ignored; the up vector is fixed to positive Y.
void COpenALAudioDriver::setListener(const irr::core::vector3df& position, const irr::core::vector3df& direction,
	const irr::core::vector3df&, const irr::core::vector3df&)
{
	if (!Running.load())
		return;
	alListener3f(AL_POSITION, position.X, position.Y, position.Z);
	const ALfloat orientation[6] = {direction.X, direction.Y, direction.Z, 0.0f, 1.0f, 0.0f};
	alListenerfv(AL_ORIENTATION, orientation);
}

ISound* COpenALAudioDriver::createSound(irr::io::IReadFile* file, const ContentId& id)
{
	if (!Running.load())
		return nullptr;
	auto decoder = CSmartPointer<CSoundDecoder>::adopt(getSoundDecoderRegistry()->openDecoder(file));
	if (!decoder || decoder->getTotalFrames() == 0)
		return nullptr;
	// The size once decoded, not the file's, in 64 bits so that the product cannot wrap. The
	// comparison is strict: at a threshold of 262144, exactly that many bytes stay static, and a
	// threshold of 0 streams any sound.
	const uint64_t size = uint64_t(decoder->getFrameBytes()) * decoder->getTotalFrames();
	if (size > StreamingThreshold)
		return new CStreamedSound(id, this, decoder.get(), STREAM_CHUNK_FRAMES);

	// Static path: the whole file is decoded here, on the calling thread.
	auto data = CSmartPointer<CSoundData>::adopt(new CSoundData(decoder.get()));
	if (!data->hasSamples())
		return nullptr;
	auto buffer = CSmartPointer<CSoundBuffer>::adopt(new CSoundBuffer(data.get()));
	return new CStaticSound(id, buffer.get());
}

ISound* COpenALAudioDriver::createStreamedSound(irr::io::IReadFile* file, const ContentId& id)
{
	if (!Running.load())
		return nullptr;
	auto decoder = CSmartPointer<CSoundDecoder>::adopt(getSoundDecoderRegistry()->openDecoder(file));
	if (!decoder || decoder->getTotalFrames() == 0)
		return nullptr;
	return new CStreamedSound(id, this, decoder.get(), STREAM_CHUNK_FRAMES);
}

// The lists hold plain pointers without a reference, so a stream must remove itself before it
// dies.
void COpenALAudioDriver::addStream(CStreamedSound* stream)
{
	{
		CScopedLock guard(StreamLock);
		StartQueue.push_back(stream);
	}
	// Outside the lock, so that the woken thread does not run straight into it.
	wakeUpdateThread();
}

void COpenALAudioDriver::removeStream(CStreamedSound* stream)
{
	// Waits for a refill in progress; once this returns, the thread no longer touches the stream.
	CScopedLock guard(StreamLock);
	// The stream may still be queued or already active, so both lists are searched.
	StartQueue.erase(std::remove(StartQueue.begin(), StartQueue.end(), stream), StartQueue.end());
	auto found = std::find(ActiveStreams.begin(), ActiveStreams.end(), stream);
	if (found != ActiveStreams.end()) {
		*found = ActiveStreams.back();
		// The last entry has taken the gap, so the order of active streams is not kept.
		ActiveStreams.pop_back();
	}
}

uint8_t* COpenALAudioDriver::reserveStreamBlock(uint64_t bytes)
{
	if (bytes <= StreamBlockBytes)
		return StreamBlock.get();
	// On failure the old block and its size stay valid. Growth does not carry the old contents
	// over, and pointers to the old block end with it.
	std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[bytes]);
	if (!larger)
		return nullptr;
	StreamBlock = std::move(larger);
	StreamBlockBytes = bytes;
	return StreamBlock.get();
}

// Call with StreamLock held. It compares addresses only, so a pointer to a destroyed stream may be
// passed.
bool COpenALAudioDriver::isActive(CStreamedSound* stream) const
{
	return std::find(ActiveStreams.begin(), ActiveStreams.end(), stream) != ActiveStreams.end();
}

void COpenALAudioDriver::wakeUpdateThread()
{
	{
		std::lock_guard<std::mutex> guard(WakeLock);
		// The flag keeps a wake that arrives while the thread is busy; the next wait then returns
		// at once.
		WakeRequested = true;
	}
	WakeSignal.notify_one();
}

void COpenALAudioDriver::waitForWake(uint32_t milliseconds)
{
	std::unique_lock<std::mutex> guard(WakeLock);
	// Guards against spurious wakeups, and lets a shutdown end even a wait without a limit.
	const auto woken = [this] { return WakeRequested || !Running.load(); };
	if (milliseconds == 0)
		WakeSignal.wait(guard, woken);
	else
		WakeSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), woken);
	// Several wakes before this point merge into one pass.
	WakeRequested = false;
}

void COpenALAudioDriver::run()
{
	std::vector<CStreamedSound*> streams;
	while (Running.load()) {
		{
			CScopedLock guard(StreamLock);
			ActiveStreams.insert(ActiveStreams.end(), StartQueue.begin(), StartQueue.end());
			StartQueue.clear();
			// A copy, because the lock is released between streams and removeStream may then
			// reorder or shrink the active list.
			streams = ActiveStreams;
		}
		uint32_t nextPassMs = 0;
		for (CStreamedSound* stream : streams) {
			bool gone = false;
			{
				// one stream at a time: a stream's destructor waits for at most one refill
				CScopedLock guard(StreamLock);
				// Checked before the stream is touched, since it may have been destroyed after the
				// copy was made.
				gone = !isActive(stream);
				if (!gone && stream->isPlaying()) {
					stream->updateStream();
					const uint32_t due = stream->getRefillDueMs();
					// Keeps the shortest wait; 0 means no refill is due. Dues of 0, 400 and 250
					// give 250, and if none is due the thread sleeps until woken.
					if (due != 0 && (nextPassMs == 0 || due < nextPassMs))
						nextPassMs = due;
				}
			}
			if (gone)
				std::this_thread::yield();
		}
		waitForWake(nextPassMs);
	}
}

IAudioDriver* createOpenALAudioDriver(io::IFileSystem* fileSystem)
{
	auto* driver = new COpenALAudioDriver(fileSystem);
	if (driver->init())
		return driver;
	// Dropping the only reference runs the destructor, which closes whatever init had opened.
	driver->drop();
	return nullptr;
}

} // namespace korvix
