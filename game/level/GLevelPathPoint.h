#pragma once

namespace quellbay {

// One point of a path in scene pixels; a figure passing it is shifted
// sideways by a random amount between -D1 and D2 (both 0: no shift).
struct GLevelPathPoint
{
	float X = 0.f;
	float Y = 0.f;
	float D1 = 0.f;
	float D2 = 0.f;
};

} // namespace quellbay
