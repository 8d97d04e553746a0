#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

// Plays nothing; the driver of a machine without sound.
class CNullAudioDriver : public IAudioDriver
{
public:
	explicit CNullAudioDriver(io::IFileSystem* fileSystem);
	std::string getDescription() const override;

protected:
	CSmartPointer<io::IFileSystem> FileSystem;
};

IAudioDriver* createNullAudioDriver(io::IFileSystem* fileSystem);

} // namespace korvix
