#pragma once

namespace quellbay {

// Set while the developer keys of the play screen, the level map and the shop
// are on; off at start.
extern bool gDeveloperMode;

} // namespace quellbay
