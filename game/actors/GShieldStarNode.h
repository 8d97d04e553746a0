#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// A sparkle shot off in a random direction: two timed phases speed it up or
// slow it down, it spins, fades in its last second and leaves its parent at
// the end. Every value is drawn from its range on the first render pass in a
// scene. Times of the phases are ms after the start.
class GShieldStarNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GShieldStarNode, EGT_SHIELD_STAR_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;

	// The ranges, in the order of the property table.
	enum ERange
	{
		Accel1StartTimeRange,
		Accel1EndTimeRange,
		Accel2StartTimeRange,
		Accel2EndTimeRange,
		VelocityAngleRange,
		VelocityRange,
		Accel1Range,
		Accel2Range,
		AngleRange,
		AngularVelocityRange,
		RangeCount
	};

	explicit GShieldStarNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// minimum, maximum
	const irr::core::vector2df& getRange(ERange which) const { return Ranges[which]; }
	void setRange(ERange which, const irr::core::vector2df& range) { Ranges[which] = range; }
	int32_t getLifeTime() const { return LifeTime; }
	void setLifeTime(int32_t ms) { LifeTime = ms; }

	const irr::core::vector3df& getFlightDirection() const { return FlightDirection; }
	float getSpeed() const { return Speed; }
	float getSpinAngle() const { return SpinAngle; }
	int32_t getLifeLeft() const { return LifeLeft; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void start();
	// the life left when the range's time after the start is reached
	int32_t lifeAtTime(ERange timeRange) const;

	irr::core::vector3df FlightDirection{1.f, 0.f, 0.f};
	float Speed = 0.f;
	float Accel1 = 0.f;
	float Accel2 = 0.f;
	int32_t Accel1StartLife = 0;
	int32_t Accel1EndLife = 0;
	int32_t Accel2StartLife = 0;
	int32_t Accel2EndLife = 0;
	float SpinAngle = 0.f;
	float SpinVelocity = 0.f;
	irr::core::vector2df Ranges[RangeCount];
	int32_t LifeLeft = 0;
	int32_t LifeTime = 0;
};

} // namespace quellbay
