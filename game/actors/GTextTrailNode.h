#pragma once

#include "engine/core/ITimerListener.h"
#include "game/actors/GPathMovableNode.h"

#include <string>

namespace quellbay {

// A short text carried along a route in front of everything (z 3000), its
// look unchanged by the heading: "Start" on the first render pass, "Die" at
// the end of the route, gone from its parent 2000 ms later.
class GTextTrailNode : public GPathMovableNode, public korvix::ITimerListener
{
	KORVIX_NODE_TYPE(GTextTrailNode, EGT_TEXT_TRAIL_NODE, GPathMovableNode)
public:
	static constexpr uint32_t TickIntervalMs = 10;
	static constexpr int32_t DieTimeMs = 2000;
	static constexpr float TrailDepth = 3000.f;

	explicit GTextTrailNode(const korvix::ContentId& id, korvix::BaseNode* parent = nullptr,
		korvix::INodeOwner* owner = nullptr);

	// Into the direct child "Text" when that is a text node.
	void setText(const std::wstring& text);
	// -1 while still moving
	int32_t getDieCountdown() const { return DieCountdown; }

	// --- GPathMovableNode
	void setDirection(const irr::core::vector2df& heading) override;

	// --- BaseNode
	void collectRenderables(korvix::RenderList& list) override;

	// --- ITimerListener
	bool onTick(uint32_t milliseconds) override;

private:
	int32_t DieCountdown = -1;
};

} // namespace quellbay
