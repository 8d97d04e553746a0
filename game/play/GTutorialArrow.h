#pragma once

#include <vector3d.h>

namespace quellbay {

// An arrow shown with a tutorial hint: where it points and its turn in degrees
// (only about z).
class GTutorialArrow
{
public:
	GTutorialArrow() = default;
	GTutorialArrow(const irr::core::vector3df& position, float rotationZ) : Position(position), Rotation(0, 0, rotationZ) {}

	const irr::core::vector3df& getPosition() const { return Position; }
	const irr::core::vector3df& getRotation() const { return Rotation; }

private:
	irr::core::vector3df Position;
	irr::core::vector3df Rotation;
};

} // namespace quellbay
