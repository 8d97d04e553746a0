/*
 * Advances a car along its path by timer ticks and detaches it when it stops. The render pass only
 * joins the timer, since the route comes from outside.
 */
#include "game/actors/GCarNode.h"

#include "game/actors/ActorLifetime.h"

namespace quellbay {

using namespace korvix;

GCarNode::GCarNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : GPathMovableNode(id, nullptr, owner)
{
	setInterval(TickIntervalMs);
	if (parent)
		parent->addChild(this);
}

void GCarNode::collectRenderables(RenderList& list)
{
	BaseNode::collectRenderables(list);
	registerOnFirstPass(*this, *this, [] {});
}

void GCarNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	GPathMovableNode::copyFrom(source, owner);
	const auto* other = nodeCast<GCarNode>(const_cast<BaseNode*>(source));
	if (other && other != this)
		RemoveAtEnd = other->RemoveAtEnd;
}

bool GCarNode::onTick(uint32_t milliseconds)
{
	const CSmartPointer<BaseNode> self(this);
	advance(milliseconds);
	// Only movement is tested, so a car not yet moving on its first tick leaves as well.
	if (RemoveAtEnd && !isMoving())
		detachSelf(*this);
	return true;
}

} // namespace quellbay
