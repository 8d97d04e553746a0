/*
 * Defines the process-wide flag that the developer keys switch on.
 */
#include "game/app/GDeveloperMode.h"

namespace quellbay {

bool gDeveloperMode = false;

} // namespace quellbay
