#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/sound/CSoundDecoder.h"
#include "engine/sound/ISound.h"

#include <atomic>
#include <string>

namespace korvix {

class COpenALAudioDriver;

// A sound streamed from its decoder through three OpenAL buffers, which the
// audio update thread refills. Every operation that touches the decoder or the
// buffer queue takes the driver's stream lock, so the main thread and the
// thread never work on one stream at the same time. The stream holds a
// reference to its driver, so the driver outlives it. Never cached: every load
// opens the file again with a decoder of its own. It decodes into the
// driver's stream block.
class CStreamedSound : public ISound
{
public:
	static constexpr int BUFFER_COUNT = 3;

	CStreamedSound(const ContentId& id, COpenALAudioDriver* driver, CSoundDecoder* decoder, uint32_t chunkFrames);
	~CStreamedSound() override;

	// Opens the very file of this sound again, as a new stream.
	ISound* clone() override;
	int getState() const override;
	bool play() override;
	void stop() override;
	void setPaused(bool paused) override;
	float getVolume() const override { return Volume; }
	void setVolume(float gain) override;
	bool getLooping() const override { return Looping; }
	void setLooping(bool loop) override;
	void setPosition(const irr::core::vector3df& position) override;
	irr::core::vector3df getPosition() const override { return Position; }
	// Counts the frames of the buffers already played, not only the current ones.
	int32_t getPlayPositionMs() const override;

	// Audio update thread, under the stream lock.
	bool isPlaying() const { return Playing.load(); }
	void updateStream();
	// After an update: in how many ms the next one is due (when the buffer
	// playing now is done), 0 when none is (stopped or paused).
	uint32_t getRefillDueMs() const;

	CSoundDecoder* getDecoder() const { return Decoder.get(); }

private:
	void prime();
	bool fillStreamBuffer();
	bool refill(unsigned int buffer);
	int bufferIndex(unsigned int buffer) const;
	void stopLocked();

	CSmartPointer<COpenALAudioDriver> Driver;
	bool Registered = false;
	unsigned int Source = 0;
	unsigned int Buffers[BUFFER_COUNT] = {};
	uint32_t BufferFrames[BUFFER_COUNT] = {};
	// order in which the buffers were queued; 0 while one is not queued
	uint64_t QueuedSerial[BUFFER_COUNT] = {};
	uint64_t QueueSerial = 0;
	int Format = 0;
	CSmartPointer<CSoundDecoder> Decoder;
	uint32_t ChunkFrames;
	uint32_t FramesFilled = 0;
	uint64_t FramesPlayed = 0;
	float Volume = 1.0f;
	bool Looping = false;
	irr::core::vector3df Position;
	std::atomic<bool> Playing{false};
	std::atomic<bool> Paused{false};
	std::atomic<bool> Primed{false};
};

} // namespace korvix
