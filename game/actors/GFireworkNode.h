#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "game/app/GameTypeIds.h"

#include <vector2d.h>
#include <vector3d.h>

namespace quellbay {

// One rocket: launched on the render pass where its timer joins the scene
// (nudged a little, in front of everything, children in "Up", a random speed
// and flight time), it flies under a constant acceleration until the flight
// time falls below 0, puts its children into "Boost" and leaves its parent
// once they report "Boost" ended.
class GFireworkNode : public korvix::BaseNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GFireworkNode, EGT_FIREWORK_NODE, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	static constexpr uint32_t TickIntervalMs = 30;
	static constexpr float LaunchDepth = 2000.f;

	explicit GFireworkNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// ranges are minimum, maximum
	const irr::core::vector2df& getVelocityXRange() const { return VelocityXRange; }
	void setVelocityXRange(const irr::core::vector2df& range) { VelocityXRange = range; }
	const irr::core::vector2df& getVelocityYRange() const { return VelocityYRange; }
	void setVelocityYRange(const irr::core::vector2df& range) { VelocityYRange = range; }
	const irr::core::vector2df& getAcceleration() const { return Acceleration; }
	void setAcceleration(const irr::core::vector2df& acceleration) { Acceleration = acceleration; }
	const irr::core::vector2df& getMoveTimeRange() const { return MoveTimeRange; }
	void setMoveTimeRange(const irr::core::vector2df& range) { MoveTimeRange = range; }
	const irr::core::vector3df& getFireworkVelocity() const { return FireworkVelocity; }
	// ms of flight left; below 0 once burst
	int32_t getMoveLeft() const { return MoveLeft; }
	bool isLaunched() const { return Launched; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;
	bool onChildrenStateDone(korvix::CEventSceneChildrenStateEnded* event) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void launch();

	irr::core::vector3df FireworkVelocity{0.f, 0.f, 0.f};
	int32_t MoveLeft = 0;
	bool Launched = false;
	irr::core::vector2df VelocityXRange{0.f, 0.f};
	irr::core::vector2df VelocityYRange{0.f, 0.f};
	irr::core::vector2df Acceleration{0.f, 0.f};
	irr::core::vector2df MoveTimeRange{0.f, 0.f};
};

} // namespace quellbay
