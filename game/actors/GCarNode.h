#pragma once

#include "engine/core/ITimerListener.h"
#include "game/actors/GPathMovableNode.h"

namespace quellbay {

// A vehicle driven along the route its owner starts: a 10 ms timer of its
// scene advances it, and at the end it leaves its parent unless told to stay.
class GCarNode : public GPathMovableNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GCarNode, EGT_CAR_NODE, GPathMovableNode)
public:
	static constexpr uint32_t TickIntervalMs = 10;

	explicit GCarNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	bool isRemovedAtEnd() const { return RemoveAtEnd; }
	void setRemoveAtEnd(bool remove) { RemoveAtEnd = remove; }

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;
	void copyFrom(const korvix::BaseNode* source, korvix::INodeOwner* owner) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	bool RemoveAtEnd = true;
};

} // namespace quellbay
