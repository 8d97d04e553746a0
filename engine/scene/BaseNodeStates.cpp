// The state protocol of BaseNode: entering states, the events 69, 71, 73 and
// 75 that carry their ends upward, and the copy of children and states.
#include "engine/scene/BaseNode.h"
#include "engine/core/CScopedEvent.h"

#include "engine/core/CLogger.h"
#include "engine/scene/INodeScene.h"
#include "engine/scene/State.h"

#include <string>

namespace korvix {

namespace {

// Next states entered synchronously inside one ending state's call; a cycle of
// states that end at once (no timer manager) would otherwise never return.
constexpr uint32_t MaxSynchronousNextStates = 64;

} // namespace

State* BaseNode::getState(NameId name) const
{
	auto found = States.find(name);
	return found == States.end() ? nullptr : found->second.get();
}

bool BaseNode::addState(State* state)
{
	if (!state || States.count(state->getName()) != 0)
		return false;
	state->attach(this);
	States.emplace(state->getName(), CSmartPointer<State>(state));
	return true;
}

void BaseNode::stopState(NameId name, bool jumpToEnd)
{
	CSmartPointer<State> state(getState(name));
	if (state)
		state->stop(jumpToEnd);
}

void BaseNode::stopAllStates(bool jumpToEnd)
{
	CCallHold self(this);
	// a stop may reach handlers that change the map
	std::vector<CSmartPointer<State>> snapshot;
	for (const auto& entry : States)
		snapshot.push_back(entry.second);
	for (const auto& state : snapshot)
		state->stop(jumpToEnd);
}

void BaseNode::removeAllStates()
{
	std::map<NameId, CSmartPointer<State>> states;
	states.swap(States);
	DefaultState = NameId();
	CurrentState = nullptr;
	// a state kept elsewhere (by a queued event) must not point to this node
	for (auto& entry : states)
		entry.second->attach(nullptr);
}

void BaseNode::setState(NameId name, StateResolver resolver, NameId parameter)
{
	if (name.isEmpty())
		return;
	if (parameter.isEmpty())
		parameter = name;
	// the parent's handlers may release this node while it sends
	CCallHold self(this);
	auto found = States.find(name);
	if (found == States.end()) {
		const NameId fallback = resolver ? resolver(name) : NameId();
		if (!fallback.isEmpty())
			setState(fallback, resolver, parameter);
		else
			reportStateDone(parameter, false);
		return;
	}
	CSmartPointer<State> next = found->second;
	if (CurrentState) {
		CSmartPointer<State> current(CurrentState);
		current->stop(false);
		if (CurrentState == current.get())
			CurrentState = nullptr;
		// a handler of the stop cleared the states: the one found is gone
		found = States.find(name);
		if (found == States.end() || found->second != next.get())
			return;
	}
	CurrentState = next.get();
	next->start(Scene ? Scene->getSceneTimerManager() : nullptr, parameter);
}

void BaseNode::setChildrenState(NameId name, StateResolver resolver)
{
	if (Children.empty()) {
		reportStateDone(name, true);
		return;
	}
	CCallHold self(this);
	sendToSelf<CEventSceneChildrenStateBegin>(this, name);
	PendingChildren[name] = static_cast<int32_t>(Children.size());
	const ChildSnapshot snapshot = snapshotOf(Children);
	for (const auto& child : snapshot) {
		if (child->Parent == this)
			child->setState(name, resolver, NameId());
	}
}

void BaseNode::reportStateDone(NameId name, bool toSelf)
{
	CCallHold self(this);
	if (toSelf) {
		sendToSelf<CEventSceneChildrenStateBegin>(this, name);
		sendToSelf<CEventSceneChildrenStateEnded>(this, name);
	} else {
		sendToParent<CEventSceneStateMissing>(this, name);
		sendToParent<CEventNodeStateDone>(this, name);
	}
}

bool BaseNode::onStateEnded(CEventStateLeft* event)
{
	if (!event->getState() || event->getState() != CurrentState)
		return false;
	const NameId next = CurrentState->getNextState();
	CCallHold self(this);
	const bool consumed = sendToParent<CEventNodeStateDone>(this, event->getParameter());
	// a parent's handler may have let the node go: only calls under way hold it
	const bool heldElsewhere = getReferenceCount() > static_cast<int>(CallHolds);
	if (!heldElsewhere || consumed || event->isInterrupted() || next.isEmpty())
		return false;
	if (NextStateDepth >= MaxSynchronousNextStates) {
		getLogger()->log(("Node '" + Name.toString() + "': state '" + next.toString() +
							 "' not entered, too many states ended at once in a row").c_str(),
			ELL_WARNING);
		return false;
	}
	++NextStateDepth;
	setState(next, nullptr, NameId());
	--NextStateDepth;
	return false;
}

bool BaseNode::onChildStateDone(CEventNodeStateDone* event)
{
	BaseNode* child = event->getNode();
	if (!child || child->Parent != this)
		return false;
	auto pending = PendingChildren.find(event->getStateName());
	if (pending == PendingChildren.end() || pending->second <= 0)
		return false;
	if (--pending->second > 0)
		return false;
	CCallHold self(this);
	CScopedEvent<CEventSceneChildrenStateEnded> ended(this, event->getStateName());
	if (!onEvent(ended.get()))
		sendUp(ERM_SELF, ended.get());
	return false;
}

void BaseNode::copyChildrenAndStates(const BaseNode* source)
{
	if (!source)
		return;
	CCallHold self(this);
	// copying a node into its own subtree must not copy the copies again
	const ChildSnapshot children = snapshotOf(source->Children);
	std::vector<CSmartPointer<State>> states;
	for (const auto& entry : source->States)
		states.push_back(entry.second);
	const NameId defaultState = source->DefaultState;

	for (const auto& child : children) {
		if (!child->Internal)
			child->clone(this, Owner);
	}
	for (const auto& state : states) {
		auto copy = CSmartPointer<State>::adopt(state->clone(this, Owner));
		if (copy)
			addState(copy.get());
	}
	DefaultState = defaultState;
	if (!DefaultState.isEmpty())
		setState(DefaultState, nullptr, NameId());
}

} // namespace korvix
