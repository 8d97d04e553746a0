/*
 * Starts a text node's ride along its path on the first render pass with scene timers, then moves
 * it tick by tick and counts down to its removal once the path ends.
 */
#include "game/actors/GTextTrailNode.h"

#include "engine/nodes/TextNode.h"
#include "game/actors/ActorLifetime.h"

namespace quellbay {

using namespace korvix;

GTextTrailNode::GTextTrailNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GPathMovableNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

void GTextTrailNode::setText(const std::wstring& text)
{
	static const NameId textName("Text");
	BaseNode* child = findChild(textName, 1);
	if (child && child->isKindOf(ENT_TEXT_NODE))
		static_cast<TextNode*>(child)->setText(text);
}

void GTextTrailNode::setDirection(const irr::core::vector2df&) {}

void GTextTrailNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	// A set timer manager marks the node as started, so the states are entered once; without scene
	// timers the next pass tries again.
	if (getTimerManager() || !getSceneTimers(*this))
		return;
	// Keeps the node alive to the end of the function, even if a state change drops the last other
	// reference.
	const CSmartPointer<BaseNode> self(this);
	setTimerManager(getSceneTimers(*this));
	static const NameId startName("Start");
	setChildrenState(startName, nullptr);
	setState(startName, nullptr, NameId());
}

bool GTextTrailNode::onTick(uint32_t milliseconds)
{
	const CSmartPointer<BaseNode> self(this);
	if (DieCountdown == -1) {
		advance(milliseconds);
		const irr::core::vector3df position = getPosition();
		// Forces z to the front after each move and keeps x and y.
		setPosition(irr::core::vector3df(position.X, position.Y, TrailDepth));
		if (!isMoving()) {
			static const NameId dieName("Die");
			DieCountdown = DieTimeMs;
			setChildrenState(dieName, nullptr);
		}
	} else if (DieCountdown > 0) {
		DieCountdown -= static_cast<int32_t>(milliseconds);
		if (DieCountdown <= 0)
			detachSelf(*this);
	}
	return true;
}

} // namespace quellbay
