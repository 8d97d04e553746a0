/*
 * Turns a screen heading into one of eight state names, each built once on first use and shared
 * from then on. The heading lookup holds functions rather than names, so a name is not built until
 * it is asked for.
 */
#include "game/actors/GDirectionNames.h"

#include <cmath>

namespace quellbay {

using korvix::NameId;

NameId directionNameDown()
{
	static const NameId name("Down");
	return name;
}

NameId directionNameUp()
{
	static const NameId name("Up");
	return name;
}

NameId directionNameLeft()
{
	static const NameId name("Left");
	return name;
}

NameId directionNameRight()
{
	static const NameId name("Right");
	return name;
}

NameId directionNameLeftUp()
{
	static const NameId name("LeftUp");
	return name;
}

NameId directionNameLeftDown()
{
	static const NameId name("LeftDown");
	return name;
}

NameId directionNameRightUp()
{
	static const NameId name("RightUp");
	return name;
}

NameId directionNameRightDown()
{
	static const NameId name("RightDown");
	return name;
}

NameId directionNameForHeading(const irr::core::vector2df& heading)
{
	constexpr float Pi = 3.14159265358979f;
	// Y is negated because screen y grows downwards, so angles run counterclockwise from +x.
	float angle = std::atan2(-heading.Y, heading.X);
	if (angle < 0.f)
		angle += 2.f * Pi;
	angle *= 180.f / Pi;
	angle = std::fmin(std::fmax(angle, 0.f), 360.f);
	// Exclusive upper ends in degrees, paired by index with names. Heading (1, -1) gives 45,
	// passes 15 and stops at 75: RightUp.
	static const float limits[] = {15.f, 75.f, 105.f, 165.f, 195.f, 255.f, 285.f, 345.f};
	static NameId (*const names[])() = {directionNameRight, directionNameRightUp, directionNameUp,
		directionNameLeftUp, directionNameLeft, directionNameLeftDown, directionNameDown, directionNameRightDown};
	for (size_t i = 0; i < sizeof(limits) / sizeof(limits[0]); ++i) {
		if (angle < limits[i])
			return names[i]();
	}
	// up to 360, which a heading just below +x rounds to, is Right again
	return directionNameRight();
}

} // namespace quellbay
