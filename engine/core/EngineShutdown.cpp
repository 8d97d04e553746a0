/*
 * Tears down the engine's shared objects in one fixed sequence, leaving the logger until last so
 * that it outlives the other five.
 */
#include "engine/core/EngineShutdown.h"

#include "engine/core/CLogger.h"
#include "engine/core/CNameRegistry.h"
#include "engine/core/CRandom.h"
#include "engine/properties/CPropertyDataFactory.h"
#include "engine/sound/CSoundDecoderRegistry.h"

namespace korvix {

void shutdownEngineSingletons()
{
	destroyPropertyDataFactory();
	destroySoundDecoderRegistry();
	destroyRandom();
	destroyContentIdRegistry();
	destroyNameRegistry();
	destroyLogger();
}

} // namespace korvix
