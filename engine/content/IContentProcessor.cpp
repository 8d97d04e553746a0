#include "engine/content/IContentProcessor.h"

#include "engine/core/SystemEvents.h"

namespace korvix {

// Each entry calls the virtual operation, so subclasses only override that.
KORVIX_EVENT_MAP(IContentProcessor, IEventListener,
	map.on(CEventSystemDeviceVideoDriverDestroyed::TypeId, &IContentProcessor::onVideoDriverDestroyed);
	map.on(CEventSystemDeviceVideoDriverCreated::TypeId, &IContentProcessor::onVideoDriverCreated);
	map.on(EVENT_ID_AUDIO_DRIVER_DESTROYED, &IContentProcessor::onAudioDriverDestroyed);
	map.on(CEventSystemDeviceAudioDriverCreated::TypeId, &IContentProcessor::onAudioDriverCreated))

} // namespace korvix
