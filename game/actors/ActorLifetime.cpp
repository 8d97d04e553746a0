/*
 * Reaches a node's timer manager through its scene, and takes a node out of its parent without
 * losing it midway.
 */
#include "game/actors/ActorLifetime.h"

#include "engine/core/CSmartPointer.h"

namespace quellbay {

using namespace korvix;

CTimerManager* getSceneTimers(const BaseNode& node)
{
	return node.getScene() ? node.getScene()->getSceneTimerManager() : nullptr;
}

void detachSelf(BaseNode& node)
{
	// Taken before removeChild, which may drop the parent's reference, the last other one.
	const CSmartPointer<BaseNode> self(&node);
	if (BaseNode* parent = node.getParent())
		parent->removeChild(&node);
}

} // namespace quellbay
