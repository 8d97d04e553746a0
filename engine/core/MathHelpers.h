#pragma once

#include <SColor.h>
#include <matrix4.h>
#include <vector2d.h>

#include <cstdint>

namespace korvix {

// Channel-wise product of two colours, each channel (a x b) / 255.
irr::video::SColor modulateColor(irr::video::SColor a, irr::video::SColor b);

// The shared 4 x 4 identity matrix.
const irr::core::matrix4& identityMatrix();

// Turns the vector by whole degrees (counter-clockwise for positive angles in
// a y-up frame) through a table of sin(0..359 degrees); any angle wraps.
void rotateVector2dDegrees(irr::core::vector2df& vector, int32_t degrees);
// The sine of whole degrees from the same table; any angle wraps.
float sinDegrees(int32_t degrees);

} // namespace korvix
