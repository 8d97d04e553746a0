#include "engine/sound/CNullAudioDriver.h"

namespace korvix {

CNullAudioDriver::CNullAudioDriver(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

std::string CNullAudioDriver::getDescription() const { return "Null audio device"; }

IAudioDriver* createNullAudioDriver(io::IFileSystem* fileSystem) { return new CNullAudioDriver(fileSystem); }

} // namespace korvix
