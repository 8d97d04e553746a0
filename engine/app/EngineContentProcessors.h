#pragma once

namespace korvix {

class CContentProcessorsManager;
class CNodeFactory;
class IAudioDriver;
namespace io {
class IFileSystem;
}
namespace video {
class CVideoDevice;
}

// What the engine's content processors are made with; any may be null.
struct SContentProcessorServices
{
	video::CVideoDevice* VideoDevice = nullptr;
	IAudioDriver* AudioDriver = nullptr;
	io::IFileSystem* FileSystem = nullptr;
	CNodeFactory* NodeFactory = nullptr;
};

// A new content-processors manager over the video device with every content
// kind of the engine registered, in the order of the engine's table; the caller
// owns it.
CContentProcessorsManager* createEngineContentProcessors(const SContentProcessorServices& services);
CContentProcessorsManager* createEngineContentProcessors(video::CVideoDevice* videoDevice,
	IAudioDriver* audioDriver, io::IFileSystem* fileSystem, CNodeFactory* nodeFactory = nullptr);

} // namespace korvix
