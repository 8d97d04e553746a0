#pragma once

namespace korvix {

// Destroys the engine's singletons in order, before static destruction, so
// that no exit hook meets a dead one. The application must be gone already;
// the logger goes last.
void shutdownEngineSingletons();

} // namespace korvix
