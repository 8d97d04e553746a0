#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/SystemEvents.h"
#include "engine/video/CVideoDevice.h"

#include <IVideoDriver.h>
#include <vector>

namespace korvix {

// The registry of content processors, one per content type code. It passes
// device events on to the processors that listen to them. The engine's own
// processors are registered by the application (createEngineContentProcessors).
class CContentProcessorsManager : public IEventListener
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	// Holds a reference to the video device, which may be null; no processors yet.
	explicit CContentProcessorsManager(video::CVideoDevice* videoDevice = nullptr);
	~CContentProcessorsManager() override;

	// Every processor whose category mask shares a bit with the event's, in
	// the order of registration; their answers are ignored.
	bool sendDown(int mode, CEvent* event) override;

	// The first processor registered for the type; no new reference.
	virtual IContentProcessor* findProcessor(ContentTypeCode type) const;
	// Takes a reference; a second processor for a type code is refused and logged.
	virtual void addProcessor(IContentProcessor* processor);

	unsigned getProcessorCount() const { return static_cast<unsigned>(Processors.size()); }

	// Lent; the current device, following events 9 and 10.
	irr::video::IVideoDriver* getVideoDriver() const { return VideoDevice ? VideoDevice->getVideoDriver() : nullptr; }
	video::CVideoDevice* getVideoDevice() const { return VideoDevice.get(); }

protected:
	bool onVideoDriverDestroyed(CEventSystemDeviceVideoDriverDestroyed* event);
	bool onVideoDriverCreated(CEventSystemDeviceVideoDriverCreated* event);

private:
	CSmartPointer<video::CVideoDevice> VideoDevice;
	std::vector<CSmartPointer<IContentProcessor>> Processors;
};

} // namespace korvix
