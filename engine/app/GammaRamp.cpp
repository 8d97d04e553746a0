#include "engine/app/GammaRamp.h"

#include <cmath>

namespace korvix {

void calculateGammaRamp(uint16_t* ramp, float gamma, float brightness, float contrast)
{
	const double offset = brightness * (65535.0 / 4.0);
	// contrast 2 or more leaves no range: every entry above 0 is at the top
	const double range = 255.0 - contrast * 127.5;
	const double exponent = gamma > 0.f ? 1.0 / gamma : 0.0;
	for (int i = 0; i < GammaRampSize; ++i) {
		const double level = range > 0.0 ? i / range : (i > 0 ? 1.0 : 0.0);
		double value = std::pow(level, exponent) * 65535.0 + 0.5 + offset;
		// also catches NaN: nothing out of range reaches the integer
		if (!(value > 0.0))
			value = 0.0;
		if (value > 65535.0)
			value = 65535.0;
		ramp[i] = static_cast<uint16_t>(value);
	}
}

float calculateGammaFromRamp(const uint16_t* ramp)
{
	double sum = 0.0;
	int count = 0;
	// the ends say nothing about the curve (log 0, log 1)
	for (int i = 1; i < GammaRampSize - 1; ++i) {
		if (ramp[i] == 0 || ramp[i] == 65535)
			continue;
		sum += std::log(ramp[i] / 65535.0) / std::log(i / 255.0);
		++count;
	}
	if (count == 0 || sum <= 0.0)
		return 1.f;
	return static_cast<float>(count / sum);
}

} // namespace korvix
