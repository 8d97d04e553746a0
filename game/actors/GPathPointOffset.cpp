/*
 * Shifts a path point by a random amount across the path's direction there, drawn anew on each
 * call.
 */
#include "game/actors/GPathPointOffset.h"

#include "engine/core/CRandom.h"

namespace quellbay {

irr::core::vector2df getPathPointWithOffset(const std::vector<GLevelPathPoint>& points, size_t index)
{
	if (index >= points.size())
		return {0.f, 0.f};
	const GLevelPathPoint& point = points[index];
	const irr::core::vector2df position(point.X, point.Y);
	if ((point.D1 == 0.f && point.D2 == 0.f) || points.size() < 2)
		return position;
	auto at = [&](size_t i) { return irr::core::vector2df(points[i].X, points[i].Y); };
	irr::core::vector2df direction;
	if (index == 0)
		direction = at(1) - at(0);
	else if (index + 1 == points.size())
		direction = at(index) - at(index - 1);
	else
		direction = at(index + 1) - at(index - 1);
	irr::core::vector2df side(-direction.Y, direction.X);
	side.normalize();
	// Heading along 1, 0 the side is 0, 1, so D1 5 and D2 10 move Y by -5 to 10.
	const float amount = korvix::getRandom()->rangeFloat(-point.D1, point.D2);
	return position + side * amount;
}

} // namespace quellbay
