/*
 * Declares the silent driver, which is also the base of the OpenAL one. It stores the file system
 * and the streaming threshold for derived drivers and does not act on the threshold itself.
 */
#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

// Plays nothing; the driver of a machine without sound.
class CNullAudioDriver : public IAudioDriver
{
public:
	// In bytes: 262144 is 65536 frames of 16-bit stereo, about 1.5 seconds at 44100 Hz.
	static constexpr uint32_t DEFAULT_STREAMING_THRESHOLD = 262144;

	explicit CNullAudioDriver(io::IFileSystem* fileSystem);

	std::string getDescription() const override;
	ISound* createSound(irr::io::IReadFile* file, const ContentId& id) override;
	ISound* createSoundByName(const std::string& path, const ContentId& id) override;
	void setStreamingThreshold(uint32_t bytes) override { StreamingThreshold = bytes; }
	uint32_t getStreamingThreshold() const override { return StreamingThreshold; }
	void setListener(const irr::core::vector3df& position, const irr::core::vector3df& direction,
		const irr::core::vector3df& velocity, const irr::core::vector3df& up) override;

	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }

protected:
	// May be null; loading by path then answers null.
	CSmartPointer<io::IFileSystem> FileSystem;
	uint32_t StreamingThreshold = DEFAULT_STREAMING_THRESHOLD;
};

IAudioDriver* createNullAudioDriver(io::IFileSystem* fileSystem);

} // namespace korvix
