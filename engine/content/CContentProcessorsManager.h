#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/io/IFileSystem.h"
#include "engine/sound/IAudioDriver.h"

#include <IVideoDriver.h>

namespace korvix {

// The registry of content processors, one per content type.
class CContentProcessorsManager : public IEventListener
{
public:
	CContentProcessorsManager(irr::video::IVideoDriver* videoDriver, IAudioDriver* audioDriver,
		io::IFileSystem* fileSystem);

private:
	CSmartPointer<irr::video::IVideoDriver> VideoDriver;
	CSmartPointer<IAudioDriver> AudioDriver;
	CSmartPointer<io::IFileSystem> FileSystem;
};

} // namespace korvix
