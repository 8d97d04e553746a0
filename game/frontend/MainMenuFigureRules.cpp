/*
 * Works out how the figures of the main menu look and move from their height on the screen and
 * their heading. Height gives a scale, the scale gives a speed and, for cars, a picture size; a
 * bicycle's heading gives its speed factor and one of its picture names. The functions keep no
 * state apart from name tables built on first use, so the caller holds the position, scale and
 * heading and passes them in again.
 */
#include "game/frontend/MainMenuFigureRules.h"

#include "engine/core/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace quellbay {

using namespace korvix;

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr int BikeHeadingCount = 24;
constexpr int TurnStepDegrees = 10;
constexpr float TurnAtOnceDegrees = 7.f;

// From "Right" counter-clockwise, 15 degrees each, centred on their angle.
const char* const BikeStates[BikeHeadingCount] = {"Right", "RightRightRightUp", "RightRightUp", "RightUp", "RightUpUp",
	"RightUpUpUp", "Up", "LeftUpUpUp", "LeftUpUp", "LeftUp", "LeftLeftUp", "LeftLeftLeftUp", "Left", "LeftLeftLeftDown",
	"LeftLeftDown", "LeftDown", "LeftDownDown", "LeftDownDownDown", "Down", "RightDownDownDown", "RightDownDown",
	"RightDown", "RightRightDown", "RightRightRightDown"};

// The names once: a figure turning asks for one every few frames, and a name
// from its text costs a string.
const NameId& bikeStateName(int heading)
{
	static const std::vector<NameId> names(std::begin(BikeStates), std::end(BikeStates));
	// The index is not checked here; callers must pass 0 to 23.
	return names[static_cast<size_t>(heading)];
}

} // namespace

float carScaleAt(float y) { return std::clamp((y - 668.f) / 100.f, 0.01f, 1.f); }

float carVelocity(float baseVelocity, float scale) { return std::max(1.f, baseVelocity * std::pow(scale, 1.6f)); }

// The cast drops the fraction: scale 0.5 gives 6 - 3 = 3. Scale 1 gives 0, which the clamp lifts
// to 1.
int carSizeDigit(float scale) { return std::clamp(6 - static_cast<int>(6.f * scale), 1, 6); }

NameId carStateName(bool drivingDown, int sizeDigit)
{
	// interned once each: the car asks on every tick
	static const NameId names[2][6] = {
		{NameId("Up1"), NameId("Up2"), NameId("Up3"), NameId("Up4"), NameId("Up5"), NameId("Up6")},
		{NameId("Down1"), NameId("Down2"), NameId("Down3"), NameId("Down4"), NameId("Down5"), NameId("Down6")}};
	return names[drivingDown ? 1 : 0][std::clamp(sizeDigit, 1, 6) - 1];
}

float pedestrianScaleAt(float y) { return std::clamp((y - 668.f) / 100.f, 0.f, 1.f); }

float pedestrianVelocity(float baseVelocity, float scale) { return std::max(1.f, baseVelocity * scale); }

// At y = 450 the base speed is unchanged; at y = 330 it is doubled, before the limits apply.
float cloudVelocity(float baseVelocity, float y) { return std::clamp(baseVelocity * ((450.f - y) / 120.f + 1.f), 1.f, 10.f); }

float bikeScaleAt(float y) { return std::clamp((y - 700.f) / 35.f, 0.65f, 1.f); }

float bikeVelocity(float baseVelocity, float scale, float speedFactor)
{
	return std::max(1.f, baseVelocity * scale * scale * scale * speedFactor);
}

float bikeSpeedFactor(const irr::core::vector2df& heading)
{
	if (std::fabs(heading.Y) <= 0.000001f)
		return 1.f;
	const float ratio = heading.X / heading.Y;
	// Must come before the root, which has no real value for a negative ratio.
	if (ratio < 0.f)
		return 1.f;
	// Heading (1, 4) gives sqrt(0.25) = 0.5, the lower limit; any ratio of 1 or more gives 1.
	return std::clamp(std::sqrt(ratio), 0.5f, 1.f);
}

float screenAngleDegrees(const irr::core::vector2df& heading)
{
	if (heading.X == 0.f && heading.Y == 0.f)
		return 0.f;
	float degrees = std::atan2(-heading.Y, heading.X) * 180.f / Pi;
	if (degrees < 0.f)
		degrees += 360.f;
	// Adding 360 to a tiny negative angle can round to exactly 360, which would break the
	// half-open range.
	return degrees >= 360.f ? 0.f : degrees;
}

irr::core::vector2df turnBikeHeading(const irr::core::vector2df& shown, const irr::core::vector2df& target)
{
	// Takes the shorter way round: from 350 to 10 degrees the difference is -340, which becomes
	// 20.
	float delta = screenAngleDegrees(target) - screenAngleDegrees(shown);
	if (delta < -180.f)
		delta += 360.f;
	else if (delta > 180.f)
		delta -= 360.f;
	if (std::fabs(delta) < TurnAtOnceDegrees)
		return target;
	irr::core::vector2df turned = shown;
	// the table turns counter-clockwise with y up: on the screen that is clockwise
	rotateVector2dDegrees(turned, delta > 0.f ? -TurnStepDegrees : TurnStepDegrees);
	return turned;
}

NameId bikeStateForAngle(float degrees)
{
	const float a = std::clamp(degrees, 0.f, 360.f);
	// Each picture's range ends 7.5 degrees past its centre: 20 degrees passes 7.5, stops at 22.5
	// and gets "RightRightRightUp". From 352.5 up no range matches, and the circle closes at
	// "Right".
	for (int k = 0; k < BikeHeadingCount; ++k) {
		if (7.5f + 15.f * static_cast<float>(k) > a)
			return bikeStateName(k);
	}
	return a < 360.f ? bikeStateName(0) : NameId();
}

NameId bikeStateForHeading(const irr::core::vector2df& heading)
{
	float radians = std::atan2(-heading.Y, heading.X);
	if (radians < 0.f)
		radians += 2.f * Pi;
	return bikeStateForAngle(radians * 180.f / Pi);
}

} // namespace quellbay
