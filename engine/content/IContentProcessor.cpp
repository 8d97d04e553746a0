#include "engine/content/IContentProcessor.h"

namespace korvix {

// Each entry calls the virtual operation, so subclasses only override that.
KORVIX_EVENT_MAP(IContentProcessor, IEventListener,
	map.on(9, &IContentProcessor::onVideoDriverDestroyed);
	map.on(10, &IContentProcessor::onVideoDriverCreated);
	map.on(11, &IContentProcessor::onAudioDriverDestroyed);
	map.on(12, &IContentProcessor::onAudioDriverCreated))

} // namespace korvix
