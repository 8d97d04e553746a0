#pragma once

#include "engine/core/ITimerListener.h"
#include "game/actors/GPathMovableNode.h"

namespace quellbay {

// Flies once across the 1024 x 768 screen between two different random edges
// at 25 to 35 px/s, its "Body" flapping ("<direction>_Flap") on the first tick
// and then every 4 to 6 seconds; it leaves its parent when it arrives.
class GBirdNode : public GPathMovableNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GBirdNode, EGT_BIRD_NODE, GPathMovableNode)
public:
	static constexpr uint32_t TickIntervalMs = 30;

	explicit GBirdNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);
	~GBirdNode() override;

	korvix::BaseNode* getBody() const { return Body.get(); }
	uint32_t getFlapCountdown() const { return FlapCountdown; }

	// A point on the side (0 top, 1 right, 2 bottom, 3 left), drawn at random.
	static irr::core::vector2df birdSidePoint(uint32_t side);

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void onLoaded() override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	void startFlight();

	uint32_t FlapCountdown = 0;
	korvix::CSmartPointer<korvix::BaseNode> Body;
};

} // namespace quellbay
