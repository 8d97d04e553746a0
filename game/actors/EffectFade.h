#pragma once

#include "engine/scene/BaseNode.h"

#include <cstdint>

namespace quellbay {

// The fading of the effect nodes: only the tint's alpha changes, the colour
// channels stay.

// floor(part / whole x 255 + 0.5), kept to 0..255; 0 for a whole of 0 or less.
uint32_t roundedAlphaShare(int32_t part, int32_t whole);
void setTintAlpha(korvix::BaseNode& node, uint32_t alpha);
// In the last second of a life the alpha follows the life left.
void fadeInLastSecond(korvix::BaseNode& node, int32_t lifeLeftMs);
// One tick of an effect's life: the life left counts down; at its end the node
// leaves its parent (false), before it fades in the last second (true).
bool spendEffectLife(korvix::BaseNode& node, int32_t& lifeLeftMs, uint32_t milliseconds);

} // namespace quellbay
