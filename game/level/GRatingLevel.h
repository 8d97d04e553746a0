#pragma once

#include <cstdint>

namespace quellbay {

class GLevelConfiguration;

// How many rating thresholds of the level the rating covers: from x = rating
// and i = 0, while x >= 0, i grows by one and x loses threshold i; the answer
// is i - 1 (threshold 0 is never used). Counted in bounded steps, so a huge or
// infinite rating gives the int maximum and NaN gives -1.
int32_t computeRatingLevel(float rating, const GLevelConfiguration& configuration);

} // namespace quellbay
