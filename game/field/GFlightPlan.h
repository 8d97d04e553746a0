#pragma once

#include <vector3d.h>

#include <cstdint>

namespace korvix {
class BaseNode;
class CRandom;
} // namespace korvix

namespace quellbay {

// The helicopter's straight line over a place: from 1000 px away, over the
// place, and 1000 px on; the direction depends on the screen band of the place
// (random between the neighbouring ones in the middle bands).
struct GFlightPlan
{
	static constexpr float Distance = 1000.f;
	static constexpr float SpeedPxPerS = 300.f;

	const char* Direction = "RightUp";
	irr::core::vector3df Start;
	irr::core::vector3df Target;
	irr::core::vector3df Exit;

	// For a place at that position; draws from random only in the mixed bands.
	static GFlightPlan forPlace(const irr::core::vector3df& placePosition, korvix::CRandom* random);
	// The ms for a leg at 300 px/s.
	static uint32_t legLengthMs(const irr::core::vector3df& from, const irr::core::vector3df& to);
	// The two-frame "Mover" of the node's states "MovingTo" (Start to Target)
	// and "MovingFrom" (Target to Exit) set to this plan; missing parts are left.
	void applyTo(korvix::BaseNode* helicopter) const;
};

} // namespace quellbay
