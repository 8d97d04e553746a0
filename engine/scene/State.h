#pragma once

#include "engine/core/CKeptEvent.h"
#include "engine/core/CKeptSnapshot.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "engine/core/NameId.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/IPropertyIO.h"

#include <cstdint>
#include <vector>

namespace korvix {

namespace io {
class IXMLReader;
class IXMLWriter;
}

class Base;
class BaseNode;
class CContentManager;
class CTimerManager;
class INodeOwner;

// One named behaviour of a node: the animation elements that run while the
// node is in the state ("Animator"), and those applied once when it starts
// ("StartAnimator") and ends ("EndAnimator"). A run ends when every animator
// has reported (68), or at once without a timer manager or animators.
// Subclasses that run for a while by other means count what is still running
// in RunningCount and end the run through endRun.
class State : public IEventListener, public IPropertyIO
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	using ElementList = std::vector<CSmartPointer<Base>>;

	explicit State(NameId name);
	~State() override;

	NameId getName() const { return Name; }
	// The state entered when this one ends by itself; empty for none.
	NameId getNextState() const { return NextState; }
	void setNextState(NameId name) { NextState = name; }
	// The parameter of the current or last run.
	NameId getParameter() const { return Parameter; }
	// The node the state belongs to (borrowed); null when not attached.
	BaseNode* getNode() const { return Node; }
	bool isRunning() const { return RunningCount != 0; }

	// Also attaches every element; the node cleared its states or is going:
	// attach(nullptr).
	virtual void attach(BaseNode* node);
	// Sends 67 {state, parameter} to the node, then runs; an empty parameter
	// becomes the state's name. Without a timer manager the run ends at once.
	virtual void start(CTimerManager* timerManager, NameId parameter);
	// Ends a run early: 68 with interrupted set, nothing after a run that ended.
	// The end animators are applied at most once per run.
	virtual void stop(bool jumpToEnd);
	// A new, unattached state of the same name and next state with clones of
	// the elements; null when the class cannot be copied.
	virtual State* clone(BaseNode* node, INodeOwner* owner) const;

	// The body of the "State" element the reader stands on.
	virtual bool read(io::IXMLReader* reader, CContentManager* owner);
	virtual void write(io::IXMLWriter* writer) const;

	// The first element of the animator list with that name (lent).
	Base* findAnimator(NameId name) const;
	// Each takes a reference and attaches the element to the node.
	void addAnimator(Base* element);
	void addStartAnimator(Base* element);
	void addEndAnimator(Base* element);
	// Stops the animators without a report and lets every element go.
	void clearAnimators();
	const ElementList& getAnimators() const { return Animators; }
	// The element at that place of the animator list (lent); null past its end.
	Base* itemAt(uint32_t index) const { return index < Animators.size() ? Animators[index].get() : nullptr; }
	const ElementList& getStartAnimators() const { return StartAnimators; }
	const ElementList& getEndAnimators() const { return EndAnimators; }

	// To the node, when its mask accepts the event.
	bool sendUp(int mode, CEvent* event) override;

	// The 71 that the node sends to its parent when a run of this state ended,
	// kept here beside the state's 68: nodes without states pay nothing for it.
	CKeptEvent<CEventNodeStateDone>& getNodeStateDoneEvent() { return NodeStateDoneEvent; }

	bool onEvent65(CEvent* event);
	bool onAnimatorFinished(CEventAnimatorFinished* event);

protected:
	// Sends 68 {state, parameter, interrupted} to the node.
	void endRun(bool interrupted);
	// An event made from the arguments, to the node: mode 0 through sendUp.
	template <class TEvent, class... TArgs>
	void sendToNode(TArgs&&... args)
	{
		sendUp(ERM_SELF, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// The keeper's event made from the arguments, to the node.
	template <class TEvent, class... TArgs>
	void sendToNode(CKeptEvent<TEvent>& keeper, TArgs&&... args)
	{
		sendUp(ERM_SELF, keeper.make(std::forward<TArgs>(args)...).get());
	}

	BaseNode* Node = nullptr;
	NameId Name;
	NameId NextState;
	NameId Parameter;
	int32_t RunningCount = 0;
	bool EndApplied = false;

private:
	void addTo(ElementList& list, Base* element);
	void applyAll(const ElementList& list);
	// Calls each element of a snapshot of the list: what an element reaches
	// may change the state's lists.
	template <class TCall>
	void forEachOf(const ElementList& list, TCall call);

	ElementList Animators;
	ElementList StartAnimators;
	ElementList EndAnimators;
	// a state that enters itself again starts and ends every round
	CKeptEvent<CEventStateEntered> EnteredEvent;
	CKeptEvent<CEventStateLeft> LeftEvent;
	CKeptEvent<CEventNodeStateDone> NodeStateDoneEvent;
	// the snapshot of forEachOf
	CKeptSnapshot<CSmartPointer<Base>> WalkSnapshot;
};

} // namespace korvix
