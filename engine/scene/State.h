#pragma once

#include "engine/core/IEventListener.h"
#include "engine/core/NameId.h"
#include "engine/scene/IPropertyIO.h"

#include <cstdint>

namespace korvix {

class BaseNode;
class CTimerManager;
class INodeOwner;

// One named behaviour of a node. This form has no animation elements: a run
// ends as soon as it starts. Subclasses that run for a while count what is
// still running in RunningCount and end the run through endRun.
class State : public IEventListener, public IPropertyIO
{
public:
	explicit State(NameId name);

	NameId getName() const { return Name; }
	// The state entered when this one ends by itself; empty for none.
	NameId getNextState() const { return NextState; }
	void setNextState(NameId name) { NextState = name; }
	// The parameter of the current or last run.
	NameId getParameter() const { return Parameter; }
	// The node the state belongs to (borrowed); null when not attached.
	BaseNode* getNode() const { return Node; }
	bool isRunning() const { return RunningCount != 0; }

	// The node cleared its states or is going: attach(nullptr).
	virtual void attach(BaseNode* node);
	// Sends 67 {state, parameter} to the node, then runs; an empty parameter
	// becomes the state's name. Without a timer manager the run ends at once.
	virtual void start(CTimerManager* timerManager, NameId parameter);
	// Ends a run early: 68 with interrupted set, nothing after a run that ended.
	virtual void stop(bool jumpToEnd);
	// A new, unattached state of the same name and next state; null when the
	// class cannot be copied.
	virtual State* clone(BaseNode* node, INodeOwner* owner) const;

	// To the node, when its mask accepts the event.
	bool sendUp(int mode, CEvent* event) override;

protected:
	// Sends 68 {state, parameter, interrupted} to the node.
	void endRun(bool interrupted);
	// Mode 0 through sendUp; drops the new event.
	void sendToNode(CEvent* event);

	BaseNode* Node = nullptr;
	NameId Name;
	NameId NextState;
	NameId Parameter;
	int32_t RunningCount = 0;
};

} // namespace korvix
