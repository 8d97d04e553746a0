/*
 * Implements a driver that creates no sound, while its lookup by path also serves derived drivers.
 * That lookup opens the file and passes it to the virtual createSound, which a derived driver
 * overrides.
 */
#include "engine/sound/CNullAudioDriver.h"

#include <IReadFile.h>

namespace korvix {

CNullAudioDriver::CNullAudioDriver(io::IFileSystem* fileSystem) : FileSystem(fileSystem) {}

std::string CNullAudioDriver::getDescription() const { return "Null audio device"; }

ISound* CNullAudioDriver::createSound(irr::io::IReadFile*, const ContentId&) { return nullptr; }

ISound* CNullAudioDriver::createSoundByName(const std::string& path, const ContentId& id)
{
	if (!FileSystem)
		return nullptr;
	// The local reference ends on return, so a sound that reads on later must hold its own.
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(path));
	if (!file)
		return nullptr;
	return createSound(file.get(), id);
}

void CNullAudioDriver::setListener(const irr::core::vector3df&, const irr::core::vector3df&,
	const irr::core::vector3df&, const irr::core::vector3df&)
{
}

IAudioDriver* createNullAudioDriver(io::IFileSystem* fileSystem) { return new CNullAudioDriver(fileSystem); }

} // namespace korvix
