#include "engine/app/EngineShutdown.h"

#include "engine/app/CProfileManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/CNameRegistry.h"
#include "engine/core/CRandom.h"
#include "engine/properties/CPropertyDataFactory.h"
#include "engine/sound/CSoundDecoderRegistry.h"

namespace korvix {

void shutdownEngineSingletons()
{
	// the profiles first: they hold the last references to the file system and settings
	destroyProfileManager();
	destroyPropertyDataFactory();
	destroySoundDecoderRegistry();
	destroyRandom();
	destroyContentIdRegistry();
	destroyNameRegistry();
	destroyLogger();
}

} // namespace korvix
