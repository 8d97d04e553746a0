/*
 * Keeps a processor's video device in step with the driver: the device category goes into the
 * event mask, one handler drops the device and the other takes the new one.
 */
#include "engine/content/CDeviceContentProcessor.h"

#include "engine/core/SystemEvents.h"

namespace korvix {

CDeviceContentProcessor::CDeviceContentProcessor(video::CVideoDevice* device) : Device(device)
{
	CategoryMask |= EEC_DEVICE;
}

bool CDeviceContentProcessor::onVideoDriverDestroyed(CEvent*)
{
	Device = nullptr;
	return false;
}

bool CDeviceContentProcessor::onVideoDriverCreated(CEvent* event)
{
	auto* created = dynamic_cast<CEventSystemDeviceVideoDriverCreated*>(event);
	// An event of another class clears the device instead of keeping the old one.
	Device = created ? created->getVideoDevice() : nullptr;
	return false;
}

} // namespace korvix
