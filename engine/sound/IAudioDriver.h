#pragma once

#include "engine/core/CRefCounted.h"
#include "engine/core/ContentId.h"

#include <cstdint>
#include <string>
#include <vector3d.h>

namespace irr::io {
class IReadFile;
}

namespace korvix {

class ISound;

// The audio device: turns sound files into playable sounds.
class IAudioDriver : public virtual CRefCounted
{
public:
	virtual std::string getDescription() const = 0;
	// A new sound over the open file (reference count 1), or null.
	virtual ISound* createSound(irr::io::IReadFile* file, const ContentId& id) = 0;
	// Opens the file through the driver's file system, then createSound.
	virtual ISound* createSoundByName(const std::string& path, const ContentId& id) = 0;
	// Sounds whose decoded size in bytes is above the threshold stream.
	virtual void setStreamingThreshold(uint32_t bytes) = 0;
	virtual uint32_t getStreamingThreshold() const = 0;
	// velocity and up are not used: the listener's up is always (0, 1, 0).
	virtual void setListener(const irr::core::vector3df& position, const irr::core::vector3df& direction,
		const irr::core::vector3df& velocity, const irr::core::vector3df& up) = 0;
};

} // namespace korvix
