#include "engine/sound/CSoundManager.h"

namespace korvix {

CSoundManager::CSoundManager(IAudioDriver* driver) : Driver(driver) { CategoryMask |= EEC_DEVICE | EEC_FLOW; }

} // namespace korvix
