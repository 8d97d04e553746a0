// The audio driver's event, defined beside the driver it carries: the sound
// module tests for it, and must link without the application.
#include "engine/core/SystemEvents.h"
#include "engine/sound/IAudioDriver.h"

namespace korvix {

CEventSystemDeviceAudioDriverCreated::CEventSystemDeviceAudioDriverCreated(IAudioDriver* driver) : Driver(driver)
{
	if (Driver)
		Driver->grab();
}

CEventSystemDeviceAudioDriverCreated::~CEventSystemDeviceAudioDriverCreated()
{
	if (Driver)
		Driver->drop();
}

} // namespace korvix
