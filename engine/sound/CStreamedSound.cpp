#include "engine/sound/CStreamedSound.h"

#include "engine/core/CLogger.h"
#include "engine/core/CMutex.h"
#include "engine/sound/COpenALAudioDriver.h"
#include "engine/sound/SampleFormat.h"

#include <AL/al.h>
#include <IReadFile.h>
#include <algorithm>

namespace korvix {

CStreamedSound::CStreamedSound(
	const ContentId& id, COpenALAudioDriver* driver, CSoundDecoder* decoder, uint32_t chunkFrames)
	: ISound(id), Driver(driver), Decoder(decoder), ChunkFrames(std::max<uint32_t>(chunkFrames, 1))
{
	Flags = ECF_NEVER_CACHED;
	if (!Decoder)
		return;
	Format = toALFormat(Decoder->getFormat());
	// the names stay 0 when OpenAL cannot make them (the error state is shared with the thread)
	alGenBuffers(BUFFER_COUNT, Buffers);
	if (!Buffers[0])
		Format = 0;
}

CStreamedSound::~CStreamedSound()
{
	// waits for a refill in progress; afterwards the thread no longer sees us
	if (Registered)
		Driver->removeStream(this);
	if (Source) {
		alSourceStop(Source);
		alSourcei(Source, AL_BUFFER, 0);
		alDeleteSources(1, &Source);
	}
	if (Buffers[0])
		alDeleteBuffers(BUFFER_COUNT, Buffers);
	// the driver reference goes last (declared first): the context outlives our OpenAL names
}

ISound* CStreamedSound::clone()
{
	io::IFileSystem* fileSystem = Driver ? Driver->getFileSystem() : nullptr;
	if (!fileSystem || !Decoder)
		return nullptr;
	// the very file this sound was loaded from (its identity holds the resolved
	// path), not a second lookup against the folders in use now
	const std::string& name = Id.getName().empty() ? Decoder->getName() : Id.getName();
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(name.empty() ? nullptr : fileSystem->openFile(name));
	if (!file)
		return nullptr;
	ISound* copy = Driver->createStreamedSound(file.get(), Id);
	if (!copy)
		return nullptr;
	copy->setVolume(Volume);
	copy->setPosition(Position);
	copy->setLooping(Looping);
	return copy;
}

int CStreamedSound::getState() const
{
	if (!Source || !Playing.load())
		return ESS_STOPPED;
	return Paused.load() ? ESS_PAUSED : ESS_PLAYING;
}

bool CStreamedSound::play()
{
	if (!Driver || !Decoder || Format == 0) {
		getLogger()->log("Failed to play streamed sound", ELL_ERROR);
		return false;
	}
	CScopedLock guard(Driver->getStreamLock());
	stopLocked();
	if (!Source) {
		alGenSources(1, &Source);
		if (Source) {
			alSourcef(Source, AL_GAIN, Volume);
			alSource3f(Source, AL_POSITION, Position.X, Position.Y, Position.Z);
			// streams loop through their decoder, never through the source
			alSourcei(Source, AL_LOOPING, AL_FALSE);
		}
	}
	const std::string& name = Id.getName().empty() ? Decoder->getName() : Id.getName();
	if (!Source) {
		getLogger()->logWithSource("Streamed sound not played: OpenAL gave it no source", name.c_str(), ELL_ERROR);
		return false;
	}
	if (!Decoder->rewind()) {
		getLogger()->logWithSource("Streamed sound not played: its decoder cannot go back to the start", name.c_str(),
			ELL_ERROR);
		return false;
	}
	// made here, on the main thread, so that a refusal can be logged
	const uint64_t bytes = uint64_t(ChunkFrames) * Decoder->getFrameBytes();
	if (!Driver->reserveStreamBlock(bytes)) {
		const std::string text =
			"Streamed sound not played: no memory for its stream buffer of " + std::to_string(bytes) + " bytes";
		getLogger()->logWithSource(text.c_str(), name.c_str(), ELL_ERROR);
		return false;
	}
	FramesPlayed = 0;
	Paused.store(false);
	Primed.store(false);
	Playing.store(true);
	// joining the start queue wakes the thread already
	if (!Registered) {
		Driver->addStream(this);
		Registered = true;
	} else {
		Driver->wakeUpdateThread();
	}
	return true;
}

void CStreamedSound::stop()
{
	if (!Driver)
		return;
	CScopedLock guard(Driver->getStreamLock());
	stopLocked();
	Driver->wakeUpdateThread();
}

void CStreamedSound::stopLocked()
{
	if (!Source)
		return;
	Playing.store(false);
	Paused.store(false);
	alSourceStop(Source);
	alSourcei(Source, AL_BUFFER, 0);
	std::fill(std::begin(QueuedSerial), std::end(QueuedSerial), 0);
	FramesPlayed = 0;
}

void CStreamedSound::setPaused(bool paused)
{
	if (!Driver)
		return;
	CScopedLock guard(Driver->getStreamLock());
	Paused.store(paused);
	Driver->wakeUpdateThread();
	if (!Source)
		return;
	if (paused) {
		alSourcePause(Source);
		return;
	}
	if (!Playing.load() || !Primed.load())
		return;
	// alSourcePlay on a playing source would start its queue over
	ALint state = AL_STOPPED;
	alGetSourcei(Source, AL_SOURCE_STATE, &state);
	if (state == AL_PAUSED || state == AL_INITIAL)
		alSourcePlay(Source);
}

void CStreamedSound::setVolume(float gain)
{
	if (!Driver)
		return;
	CScopedLock guard(Driver->getStreamLock());
	Volume = gain;
	if (Source)
		alSourcef(Source, AL_GAIN, Volume);
	Driver->wakeUpdateThread();
}

void CStreamedSound::setLooping(bool loop)
{
	if (!Driver)
		return;
	CScopedLock guard(Driver->getStreamLock());
	Looping = loop;
}

void CStreamedSound::setPosition(const irr::core::vector3df& position)
{
	if (!Driver)
		return;
	CScopedLock guard(Driver->getStreamLock());
	Position = position;
	if (Source)
		alSource3f(Source, AL_POSITION, Position.X, Position.Y, Position.Z);
}

int32_t CStreamedSound::getPlayPositionMs() const
{
	if (!Driver || !Source || !Decoder || Decoder->getSampleRate() == 0)
		return 0;
	CScopedLock guard(Driver->getStreamLock());
	ALint offset = 0;
	alGetSourcei(Source, AL_SAMPLE_OFFSET, &offset);
	const uint64_t frames = FramesPlayed + uint64_t(std::max<ALint>(offset, 0));
	return int32_t(std::min<uint64_t>(frames * 1000 / Decoder->getSampleRate(), INT32_MAX));
}

bool CStreamedSound::fillStreamBuffer()
{
	uint8_t* samples = Driver->getStreamBlock();
	const uint32_t frameBytes = Decoder->getFrameBytes();
	FramesFilled = std::min(Decoder->read(samples, ChunkFrames), ChunkFrames);
	while (FramesFilled < ChunkFrames && Looping) {
		if (!Decoder->rewind())
			break;
		const uint32_t wanted = ChunkFrames - FramesFilled;
		const uint32_t got = std::min(Decoder->read(samples + uint64_t(FramesFilled) * frameBytes, wanted), wanted);
		if (got == 0)
			break;
		FramesFilled += got;
	}
	return FramesFilled != 0;
}

int CStreamedSound::bufferIndex(unsigned int buffer) const
{
	for (int i = 0; i < BUFFER_COUNT; ++i) {
		if (Buffers[i] == buffer)
			return i;
	}
	return -1;
}

bool CStreamedSound::refill(unsigned int buffer)
{
	const int index = bufferIndex(buffer);
	if (index < 0 || !fillStreamBuffer())
		return false;
	alBufferData(buffer, Format, Driver->getStreamBlock(), ALsizei(uint64_t(FramesFilled) * Decoder->getFrameBytes()),
		ALsizei(Decoder->getSampleRate()));
	BufferFrames[index] = FramesFilled;
	alSourceQueueBuffers(Source, 1, &buffer);
	QueuedSerial[index] = ++QueueSerial;
	return true;
}

void CStreamedSound::prime()
{
	int queued = 0;
	while (Driver->getStreamBlock() && queued < BUFFER_COUNT && refill(Buffers[queued]))
		++queued;
	Primed.store(true);
	if (queued == 0) {
		// nothing to play: the stream is over before it began
		stopLocked();
		return;
	}
	// a stream paused before its first update waits for setPaused(false)
	if (!Paused.load())
		alSourcePlay(Source);
}

uint32_t CStreamedSound::getRefillDueMs() const
{
	if (!Source || !Playing.load() || Paused.load() || !Primed.load() || !Decoder || Decoder->getSampleRate() == 0)
		return 0;
	// the buffer playing is the one queued first of those still queued
	int head = -1;
	for (int i = 0; i < BUFFER_COUNT; ++i) {
		if (QueuedSerial[i] != 0 && (head < 0 || QueuedSerial[i] < QueuedSerial[head]))
			head = i;
	}
	uint64_t frames = ChunkFrames;
	if (head >= 0) {
		ALint offset = 0;
		alGetSourcei(Source, AL_SAMPLE_OFFSET, &offset);
		const uint64_t played = uint64_t(std::max<ALint>(offset, 0));
		frames = BufferFrames[head] > played ? BufferFrames[head] - played : 0;
	}
	// The offset is the one of the device's last mix: the buffer is done at
	// the latest one mix after its frames have played. Waking earlier would
	// find it still queued and sleep again.
	const uint64_t rate = Decoder->getSampleRate();
	const uint64_t ms = (std::min<uint64_t>(frames, ChunkFrames) * 1000 + rate - 1) / rate;
	return uint32_t(ms + Driver->getMixPeriodMs());
}

void CStreamedSound::updateStream()
{
	if (!Source)
		return;
	if (!Primed.load()) {
		prime();
		return;
	}
	// a paused source plays nothing: nothing to refill, and no underrun to mend
	if (Paused.load())
		return;

	ALint processed = 0;
	alGetSourcei(Source, AL_BUFFERS_PROCESSED, &processed);
	int fresh = 0;
	for (; processed > 0; --processed) {
		ALuint buffer = 0;
		alSourceUnqueueBuffers(Source, 1, &buffer);
		const int index = bufferIndex(buffer);
		if (index >= 0) {
			FramesPlayed += BufferFrames[index];
			QueuedSerial[index] = 0;
		}
		if (refill(buffer))
			++fresh;
	}

	ALint state = AL_STOPPED;
	alGetSourcei(Source, AL_SOURCE_STATE, &state);
	if (state == AL_PLAYING || state == AL_PAUSED)
		return;

	// The source ran dry. What is still queued ahead of the buffers just
	// refilled was played meanwhile: take it out and refill it as well, so
	// that the restart does not play it twice.
	ALint queued = 0;
	alGetSourcei(Source, AL_BUFFERS_QUEUED, &queued);
	for (ALint stale = queued - fresh; stale > 0; --stale) {
		ALuint buffer = 0;
		alSourceUnqueueBuffers(Source, 1, &buffer);
		const int index = bufferIndex(buffer);
		if (index >= 0) {
			FramesPlayed += BufferFrames[index];
			QueuedSerial[index] = 0;
		}
		refill(buffer);
	}
	alGetSourcei(Source, AL_BUFFERS_QUEUED, &queued);
	if (queued > 0)
		alSourcePlay(Source);
	else
		stopLocked();
}

} // namespace korvix
