#pragma once

#include "engine/content/IContentProcessor.h"
#include "engine/core/CSmartPointer.h"
#include "engine/video/CVideoDevice.h"

namespace korvix {

// A processor of drawn content: it holds the video device and follows the
// device events, letting the old one go at 9 and holding the new one at 10.
class CDeviceContentProcessor : public IContentProcessor
{
public:
	bool onVideoDriverDestroyed(CEvent* event) override;
	bool onVideoDriverCreated(CEvent* event) override;

	// Null between 9 and 10.
	video::CVideoDevice* getVideoDevice() const { return Device.get(); }

protected:
	// Holds a reference to the device (null allowed until event 10).
	explicit CDeviceContentProcessor(video::CVideoDevice* device);

private:
	CSmartPointer<video::CVideoDevice> Device;
};

} // namespace korvix
