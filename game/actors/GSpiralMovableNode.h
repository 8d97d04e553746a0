/*
 * Describes a spiral path by ranges that are settled once per start. The ranges and LifeTime are
 * the inputs that copies carry over; the remaining fields are running state, filled by start() and
 * used or advanced by the ticks. The setters only store, so they must be called before start() to
 * shape the spiral.
 */
#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A picture on a spiral around the point it started from: distance and
// angle (radians) each change at a rate drawn from its ranges while it spins
// (degrees); it fades in its last second and leaves its parent at the end.
class GSpiralMovableNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GSpiralMovableNode, EGT_SPIRAL_MOVABLE_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	// Milliseconds; the constructor passes it to setInterval(), while the motion is scaled by the
	// time each tick reports.
	static constexpr uint32_t TickIntervalMs = 30;

	explicit GSpiralMovableNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// ranges are minimum, maximum
	const irr::core::vector2df& getRRange() const { return RRange; }
	void setRRange(const irr::core::vector2df& range) { RRange = range; }
	const irr::core::vector2df& getRVelocityRange() const { return RVelocityRange; }
	void setRVelocityRange(const irr::core::vector2df& range) { RVelocityRange = range; }
	const irr::core::vector2df& getRotVelocityRange() const { return RotVelocityRange; }
	void setRotVelocityRange(const irr::core::vector2df& range) { RotVelocityRange = range; }
	const irr::core::vector2df& getAngleRange() const { return AngleRange; }
	void setAngleRange(const irr::core::vector2df& range) { AngleRange = range; }
	const irr::core::vector2df& getAngleVelocityRange() const { return AngleVelocityRange; }
	void setAngleVelocityRange(const irr::core::vector2df& range) { AngleVelocityRange = range; }
	int32_t getLifeTime() const { return LifeTime; }
	void setLifeTime(int32_t ms) { LifeTime = ms; }

	const irr::core::vector3df& getSpiralCentre() const { return SpiralCentre; }
	float getRadius() const { return Radius; }
	float getOrbitAngle() const { return OrbitAngle; }
	// Milliseconds; 0 until start() copies LifeTime into it.
	int32_t getLifeLeft() const { return SpiralLifeLeft; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();
	// Sets the position from SpiralCentre, Radius and OrbitAngle, so these three must be current
	// before the call.
	void placeOnOrbit();

	// The node's position when start() ran; the ticks leave it alone.
	irr::core::vector3df SpiralCentre{0.f, 0.f, 0.f};
	float Radius = 0.f;
	float RadiusVelocity = 0.f;
	// Degrees per second, unlike OrbitVelocity, which is in radians per second.
	float RotationVelocity = 0.f;
	float OrbitAngle = 0.f;
	float OrbitVelocity = 0.f;
	irr::core::vector2df RRange{0.f, 0.f};
	irr::core::vector2df RVelocityRange{0.f, 0.f};
	irr::core::vector2df RotVelocityRange{0.f, 0.f};
	irr::core::vector2df AngleRange{0.f, 0.f};
	irr::core::vector2df AngleVelocityRange{0.f, 0.f};
	// Counts down in ms; the tick that brings it to 0 or below detaches the node.
	int32_t SpiralLifeLeft = 0;
	int32_t LifeTime = 0;
};

} // namespace quellbay
