#include "game/level/GRatingLevel.h"

#include "engine/core/NumberScan.h"
#include "game/level/GLevelConfiguration.h"

#include <climits>
#include <cmath>

namespace quellbay {

int32_t computeRatingLevel(float rating, const GLevelConfiguration& configuration)
{
	const int32_t listed = static_cast<int32_t>(configuration.getRatingThresholds().size());
	double x = rating;
	int64_t i = 0;
	// the thresholds the list names, one by one
	while (x >= 0.0 && i + 1 < listed) {
		++i;
		x -= configuration.getRatingThreshold(static_cast<int32_t>(i));
	}
	if (!(x >= 0.0))
		return static_cast<int32_t>(i - 1);
	// past the list every step takes the last threshold: count the steps at once
	const double last = configuration.getRatingThreshold(listed - 1);
	if (!(last > 0.0) || std::isinf(x))
		return INT32_MAX;
	const double steps = std::floor(x / last) + 1.0;
	return korvix::saturateToInt(static_cast<double>(i) + steps - 1.0);
}

} // namespace quellbay
