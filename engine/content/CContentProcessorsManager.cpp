#include "engine/content/CContentProcessorsManager.h"

namespace korvix {

CContentProcessorsManager::CContentProcessorsManager(irr::video::IVideoDriver* videoDriver,
	IAudioDriver* audioDriver, io::IFileSystem* fileSystem)
	: VideoDriver(videoDriver), AudioDriver(audioDriver), FileSystem(fileSystem)
{
	CategoryMask |= EEC_DEVICE;
}

} // namespace korvix
