#pragma once

#include "engine/core/CTimerManager.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/INodeScene.h"

namespace quellbay {

// The two steps every self-driven actor shares.

// The timer manager of the node's scene; null outside a scene.
korvix::CTimerManager* getSceneTimers(const korvix::BaseNode& node);

// On the first render pass in a scene with a timer manager: runs the actor's
// start-up and then joins the timer to that manager. Nothing while the timer
// runs already or the node is in no such scene, so the start-up (and its
// random draws) happens once, on the pass where the timer registers. True
// when it ran.
template <class TStartUp>
bool registerOnFirstPass(korvix::BaseNode& node, korvix::ITimerListener& timer, TStartUp&& startUp)
{
	if (timer.getTimerManager())
		return false;
	korvix::CTimerManager* timers = getSceneTimers(node);
	if (!timers)
		return false;
	startUp();
	// the start-up may have taken the node out of its scene
	if (getSceneTimers(node) == timers)
		timer.setTimerManager(timers);
	return true;
}

// Takes the node out of its parent. It holds itself across the removal, so a
// node whose last holder was its parent goes only when the caller's
// references go: one detaching itself inside its own tick is freed by the
// timer manager after the update.
void detachSelf(korvix::BaseNode& node);

} // namespace quellbay
