#pragma once

#include <cstdint>
#include <vector2d.h>

namespace korvix {

// One live particle: where it is, how it moves and turns, and its colour and
// scale, which change linearly over its lifetime. Motion is per second.
struct Particle
{
	irr::core::vector2df Position;
	irr::core::vector2df Velocity;
	irr::core::vector2df Acceleration;
	// degrees
	float Angle = 0.f;
	float AngularVelocity = 0.f;
	float AngularAcceleration = 0.f;
	float Scale = 1.f;
	float ScaleChange = 0.f;
	// channels 0 to 1
	float Red = 1.f;
	float Green = 1.f;
	float Blue = 1.f;
	float Alpha = 1.f;
	float RedChange = 0.f;
	float GreenChange = 0.f;
	float BlueChange = 0.f;
	float AlphaChange = 0.f;
	// milliseconds
	uint32_t Age = 0;
	uint32_t LifeTime = 0;
};

static_assert(sizeof(Particle) == 21 * 4, "a particle is 21 words");

} // namespace korvix
