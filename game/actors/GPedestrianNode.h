#pragma once

#include "engine/core/ITimerListener.h"
#include "game/actors/GPathMovableNode.h"

namespace quellbay {

// A walker of a level: on its first render pass it takes a random pedestrian
// path of the level three parents up (shifted across the path's spread, at
// times the other way round), then walks and stands in turn, turning its
// "Body" to look around while it stands, until a walk reaches the path's end
// and it leaves its parent. Outside a level it stays where it was placed.
class GPedestrianNode : public GPathMovableNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GPedestrianNode, EGT_PEDESTRIAN_NODE, GPathMovableNode)
public:
	static constexpr uint32_t TickIntervalMs = 30;
	enum EMode
	{
		EM_IDLE = 0,
		EM_WALKING = 1,
		EM_STANDING = 2
	};

	explicit GPedestrianNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GPedestrianNode() override;

	korvix::BaseNode* getBody() const { return Body.get(); }
	EMode getMode() const { return Mode; }
	int32_t getModeCountdown() const { return ModeCountdown; }
	int32_t getLookCountdown() const { return LookCountdown; }
	// ms, minimum and maximum
	const irr::core::vector2df& getWalkTimeRange() const { return WalkTimeRange; }
	void setWalkTimeRange(const irr::core::vector2df& range) { WalkTimeRange = range; }
	const irr::core::vector2df& getStandTimeRange() const { return StandTimeRange; }
	void setStandTimeRange(const irr::core::vector2df& range) { StandTimeRange = range; }
	const irr::core::vector2df& getLookTimeRange() const { return LookTimeRange; }
	void setLookTimeRange(const irr::core::vector2df& range) { LookTimeRange = range; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void onLoaded() override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void startWalk();
	void tickWalking(uint32_t milliseconds);
	void tickStanding(uint32_t milliseconds);

	korvix::CSmartPointer<korvix::BaseNode> Body;
	irr::core::vector2df WalkTimeRange{10000.f, 30000.f};
	irr::core::vector2df StandTimeRange{4000.f, 6000.f};
	irr::core::vector2df LookTimeRange{1000.f, 3000.f};
	EMode Mode = EM_IDLE;
	int32_t ModeCountdown = 0;
	int32_t LookCountdown = 0;
};

} // namespace quellbay
