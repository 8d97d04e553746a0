#pragma once

#include "engine/core/NameId.h"

#include <vector2d.h>

namespace quellbay {

// The perspective of the main menu's town: a street seen from above and in
// front, so a figure's size and speed follow its height y (pixels, growing
// downwards). Pure functions, so each rule is checked on its own.

// A car's scale: (y - 668) / 100 within [0.01, 1].
float carScaleAt(float y);
// Its speed at that scale: base x scale^1.6, at least 1.
float carVelocity(float baseVelocity, float scale);
// Its picture size: 1 the nearest (largest), 6 the farthest.
int carSizeDigit(float scale);
// "Up1".."Up6" or "Down1".."Down6".
korvix::NameId carStateName(bool drivingDown, int sizeDigit);

// A walker's scale: (y - 668) / 100 within [0, 1]; its speed base x scale, at least 1.
float pedestrianScaleAt(float y);
float pedestrianVelocity(float baseVelocity, float scale);

// A cloud's speed for its start height: faster higher up, within [1, 10].
float cloudVelocity(float baseVelocity, float y);

// A bicycle's scale: (y - 700) / 35 within [0.65, 1]; its speed base x
// scale^3 x factor, at least 1.
float bikeScaleAt(float y);
float bikeVelocity(float baseVelocity, float scale, float speedFactor);
// Slower on steep headings: sqrt(x / y) within [0.5, 1]; 1 when flat or the
// ratio is negative.
float bikeSpeedFactor(const irr::core::vector2df& heading);
// The heading's direction in degrees in [0, 360), counter-clockwise on the
// screen from +x; (0, 0) is 0.
float screenAngleDegrees(const irr::core::vector2df& heading);
// The shown heading turned 10 degrees towards the target, or set to it when
// less than 7 degrees apart.
irr::core::vector2df turnBikeHeading(const irr::core::vector2df& shown, const irr::core::vector2df& target);
// One of the 24 picture names for the heading's angle; none at exactly 360.
korvix::NameId bikeStateForAngle(float degrees);
korvix::NameId bikeStateForHeading(const irr::core::vector2df& heading);

} // namespace quellbay
