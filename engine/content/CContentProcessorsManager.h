#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/IFileSystem.h"
#include "engine/sound/IAudioDriver.h"

#include "engine/video/CVideoDevice.h"

#include <IVideoDriver.h>
#include <vector>

namespace korvix {

class CNodeFactory;

// The registry of content processors, one per content type code. It makes the
// engine's processors when it is constructed and passes device events on to
// the processors that listen to them.
class CContentProcessorsManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// Any of the four may be null; a reference is held to each.
	CContentProcessorsManager(video::CVideoDevice* videoDevice, IAudioDriver* audioDriver,
		io::IFileSystem* fileSystem, CNodeFactory* nodeFactory = nullptr);
	~CContentProcessorsManager() override;

	// Every processor whose category mask shares a bit with the event's, in
	// the order of registration; their answers are ignored.
	bool sendDown(int mode, CEvent* event) override;

	// The first processor registered for the type; no new reference.
	virtual IContentProcessor* findProcessor(ContentTypeCode type) const;
	// Takes a reference; a second processor for a type code is refused and logged.
	virtual void addProcessor(IContentProcessor* processor);

	unsigned getProcessorCount() const { return static_cast<unsigned>(Processors.size()); }

	// Lent; what the processors are made with.
	irr::video::IVideoDriver* getVideoDriver() const { return VideoDevice ? VideoDevice->getVideoDriver() : nullptr; }
	video::CVideoDevice* getVideoDevice() const { return VideoDevice.get(); }
	IAudioDriver* getAudioDriver() const { return AudioDriver.get(); }
	io::IFileSystem* getFileSystem() const { return FileSystem.get(); }
	CNodeFactory* getNodeFactory() const { return NodeFactory.get(); }

protected:
	bool onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed* event);
	bool onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event);

private:
	void registerEngineProcessors();

	CSmartPointer<video::CVideoDevice> VideoDevice;
	CSmartPointer<IAudioDriver> AudioDriver;
	CSmartPointer<io::IFileSystem> FileSystem;
	CSmartPointer<CNodeFactory> NodeFactory;
	std::vector<CSmartPointer<IContentProcessor>> Processors;
};

} // namespace korvix
