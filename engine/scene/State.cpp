#include "engine/scene/State.h"

#include "engine/core/SceneEvents.h"
#include "engine/scene/BaseNode.h"

namespace korvix {

State::State(NameId name) : Name(name) { CategoryMask = EEC_SCENE | EEC_GAME; }

void State::attach(BaseNode* node) { Node = node; }

void State::start(CTimerManager* /*timerManager*/, NameId parameter)
{
	// the node's handlers may release this state while it sends
	CSmartPointer<State> self(this);
	Parameter = parameter.isEmpty() ? Name : parameter;
	sendToNode(new CEventStateEntered(this, Parameter));
	RunningCount = 0;
	endRun(false);
}

void State::stop(bool /*jumpToEnd*/)
{
	if (RunningCount == 0)
		return;
	CSmartPointer<State> self(this);
	RunningCount = 0;
	endRun(true);
}

State* State::clone(BaseNode* /*node*/, INodeOwner* /*owner*/) const
{
	State* copy = new State(Name);
	copy->NextState = NextState;
	return copy;
}

bool State::sendUp(int mode, CEvent* event)
{
	if (!Node || !event || !(Node->getCategoryMask() & event->getCategory()))
		return false;
	return Node->route(mode, event);
}

void State::sendToNode(CEvent* event)
{
	sendUp(ERM_SELF, event);
	event->drop();
}

void State::endRun(bool interrupted)
{
	CSmartPointer<State> self(this);
	sendToNode(new CEventStateLeft(this, Parameter, interrupted));
}

} // namespace korvix
