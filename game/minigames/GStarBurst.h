#pragma once

#include <vector2d.h>
#include <vector3d.h>

namespace korvix {
class BaseNode;
class SpawnerNode;
} // namespace korvix

namespace quellbay {

// The stars that burst from a found hidden object: bigger objects throw their
// stars longer and more of them.
struct SStarBurst
{
	static constexpr float MinimumRate = 250.f;

	// of the star template, ms after a star's start
	irr::core::vector2df Accel1StartTimeRange;
	irr::core::vector2df Accel1EndTimeRange;
	// of the spawner, stars a second
	irr::core::vector2df ObjectsPerSecRange;

	// From the object's "Bounds" (width, height).
	static SStarBurst forBounds(const irr::core::vector3df& bounds);
};

// The burst at the object: the template "HOFoundStarNode" of the scene's
// collection and the spawner get the burst's values, the spawner moves to the
// object's centre, drops the stars of an earlier burst and enters "On".
// Nothing without the spawner or a template of the star class.
void burstStarsAt(korvix::SpawnerNode* spawner, const korvix::BaseNode& object);

} // namespace quellbay
