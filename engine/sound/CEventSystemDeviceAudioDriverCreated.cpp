// Beside the sound classes that handle it: a program that links the sound
// module without the application still finds the event's type information.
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
