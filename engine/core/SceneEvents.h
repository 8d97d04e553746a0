/*
 * Declares the scene and sound events as a class hierarchy under CEvent. Most are bare types whose
 * class alone is the message, while some carry a state, a node with a state name, an animated
 * element or a sound cue. Objects are passed in one of two ways: CHeldPointer takes a reference,
 * so the event may outlive its posting, and a raw pointer only borrows, so the event must be
 * handled at once.
 */
#pragma once

#include "engine/core/CEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"

namespace korvix {

// Declarations are enough here, since this header only stores and returns pointers to these
// classes; the templated constructors see the full types at the place of the call.
class CSoundCue;
class BaseNode;
class State;
class Base;

// A typed pointer to an object that is only declared here, holding one
// reference to it: an event that is kept or queued keeps what it names alive.
template <class T>
class CHeldPointer
{
public:
	CHeldPointer() = default;
	// U is complete where the event is made.
	template <class U>
	explicit CHeldPointer(U* object) : Object(object), Reference(object)
	{
	}
	// Borrowed from the holder: a caller that keeps the pointer longer than the event needs a
	// reference of its own.
	T* get() const { return Object; }

private:
	// Kept beside Reference because T is incomplete here, and a static_cast from the
	// reference-counted base back to T would need the full type.
	T* Object = nullptr;
	// Taken from the same object as Object, through the conversion from U to its base. It does the
	// owning; Object only gives typed access.
	CSmartPointer<irr::IReferenceCounted> Reference;
};

// {node, state name} of the events of the node state protocol.
class CNodeStatePayload
{
public:
	// Leaves a null node and the empty name, so readers of a default-made event must expect null
	// from getNode.
	CNodeStatePayload() = default;
	// A template, so that the conversion from TNode to BaseNode and to the reference-counted base
	// is compiled where the node's class is known.
	template <class TNode>
	CNodeStatePayload(TNode* node, NameId stateName) : Node(node), StateName(stateName)
	{
	}
	BaseNode* getNode() const { return Node.get(); }
	NameId getStateName() const { return StateName; }

private:
	CHeldPointer<BaseNode> Node;
	NameId StateName;
};

// Scene and node notifications. The classes that carry a payload get it where
// the node classes that post them are built.

class CEventScene : public CEvent
{
	// The macro takes the class, a number and the direct base. Throughout this header the numbers
	// are distinct and the base named is the one the class derives from; a new event has to keep
	// to both.
	KORVIX_EVENT_TYPE(CEventScene, 7, CEvent)
public:
	// Derived events get this category through the base constructor and need not set it
	// themselves.
	CEventScene() { Category = EEC_SCENE; }
};

class CEventSceneAttached : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventSceneAttached, 34, CEventScene)
};

class CEventTemplateCollectionChanged : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventTemplateCollectionChanged, 35, CEventScene)
};

// Base of the two events below, so code that accepts a CEventSceneChange by reference or pointer
// can be given either of them.
class CEventSceneChange : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventSceneChange, 37, CEventScene)
};

class CEventSceneTransitionFinished : public CEventSceneChange
{
	KORVIX_EVENT_TYPE(CEventSceneTransitionFinished, 38, CEventSceneChange)
};

class CEventSceneActiveChanged : public CEventSceneChange
{
	KORVIX_EVENT_TYPE(CEventSceneActiveChanged, 39, CEventSceneChange)
};

class CEventMessageBoxResult : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventMessageBoxResult, 40, CEventScene)
};

// The begin and end events both derive from this one and are siblings: neither can stand in for
// the other.
class CEventTabSwitch : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventTabSwitch, 41, CEventScene)
};

class CEventTabSwitchEnd : public CEventTabSwitch
{
	KORVIX_EVENT_TYPE(CEventTabSwitchEnd, 42, CEventTabSwitch)
};

class CEventTabSwitchBegin : public CEventTabSwitch
{
	KORVIX_EVENT_TYPE(CEventTabSwitchBegin, 43, CEventTabSwitch)
};

// The control events from here on come in pairs, the second derived from the first. A
// CEventControlPressed is therefore also a CEventControlPress, but not the other way round.
class CEventControlPress : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlPress, 44, CEventScene)
};

class CEventControlPressed : public CEventControlPress
{
	KORVIX_EVENT_TYPE(CEventControlPressed, 45, CEventControlPress)
};

class CEventControlRelease : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlRelease, 46, CEventScene)
};

class CEventControlReleased : public CEventControlRelease
{
	KORVIX_EVENT_TYPE(CEventControlReleased, 47, CEventControlRelease)
};

class CEventControlHover : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlHover, 48, CEventScene)
};

class CEventControlHovered : public CEventControlHover
{
	KORVIX_EVENT_TYPE(CEventControlHovered, 49, CEventControlHover)
};

// Derives from CEventScene and not from the hover event, so a check for CEventControlHover does
// not match it.
class CEventControlUnhover : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlUnhover, 50, CEventScene)
};

class CEventControlUnhovered : public CEventControlUnhover
{
	KORVIX_EVENT_TYPE(CEventControlUnhovered, 51, CEventControlUnhover)
};

class CEventControlFocus : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlFocus, 52, CEventScene)
};

class CEventControlFocused : public CEventControlFocus
{
	KORVIX_EVENT_TYPE(CEventControlFocused, 53, CEventControlFocus)
};

class CEventControlUnfocus : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlUnfocus, 54, CEventScene)
};

class CEventControlUnfocused : public CEventControlUnfocus
{
	KORVIX_EVENT_TYPE(CEventControlUnfocused, 55, CEventControlUnfocus)
};

class CEventControlClick : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlClick, 56, CEventScene)
};

class CEventControlClicked : public CEventControlClick
{
	KORVIX_EVENT_TYPE(CEventControlClicked, 57, CEventControlClick)
};

class CEventControlActivate : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlActivate, 58, CEventScene)
};

class CEventControlActivated : public CEventControlActivate
{
	KORVIX_EVENT_TYPE(CEventControlActivated, 59, CEventControlActivate)
};

// Unlike the control pairs, this event and the list item events below derive directly from
// CEventScene and have no common base narrower than that.
class CEventValueChanged : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventValueChanged, 60, CEventScene)
};

class CEventListItemSelected : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventListItemSelected, 61, CEventScene)
};

class CEventListItemPressed : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventListItemPressed, 62, CEventScene)
};

class CEventListItemChecked : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventListItemChecked, 63, CEventScene)
};

class CEventListItemHovered : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventListItemHovered, 64, CEventScene)
};

// Handed on at once, never queued: the element is borrowed.
class CEventAnimatorFinished : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventAnimatorFinished, 66, CEventScene)
public:
	CEventAnimatorFinished() = default;
	// Takes a plain Base pointer and no reference, so a declaration of Base is enough and no
	// template is needed.
	CEventAnimatorFinished(Base* element, uint32_t time, bool looped) : Element(element), Time(time), Looped(looped) {}
	Base* getElement() const { return Element; }
	// The time in the frame reached; 0 for a stop.
	uint32_t getTime() const { return Time; }
	// True when the element reported by jumping back.
	bool isLooped() const { return Looped; }

private:
	Base* Element = nullptr;
	uint32_t Time = 0;
	bool Looped = false;
};

class CEventStateEntered : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventStateEntered, 67, CEventScene)
public:
	CEventStateEntered() = default;
	// The state's full type must be known to the caller, because EnteredState converts it to its
	// reference-counted base.
	template <class TState>
	CEventStateEntered(TState* state, NameId parameter) : EnteredState(state), Parameter(parameter)
	{
	}
	State* getState() const { return EnteredState.get(); }
	NameId getParameter() const { return Parameter; }

private:
	// Holds the state, so it is still there when a queued event is finally read.
	CHeldPointer<State> EnteredState;
	NameId Parameter;
};

class CEventStateLeft : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventStateLeft, 68, CEventScene)
public:
	CEventStateLeft() = default;
	// Like the constructor of CEventStateEntered, with the manner of leaving added; all three
	// values are fixed here, as the class has no setters.
	template <class TState>
	CEventStateLeft(TState* state, NameId parameter, bool interrupted)
		: LeftState(state), Parameter(parameter), Interrupted(interrupted)
	{
	}
	State* getState() const { return LeftState.get(); }
	NameId getParameter() const { return Parameter; }
	// True when the run was stopped before it ended by itself.
	bool isInterrupted() const { return Interrupted; }

private:
	// The state may already have been dropped elsewhere by the time the event is read; this
	// reference keeps it alive until then.
	CHeldPointer<State> LeftState;
	NameId Parameter;
	bool Interrupted = false;
};

// Has two bases: the event side gives the type and the category, the payload side the node and the
// state name. The three classes below are built the same way and differ only in type, so the class
// tells the receiver what happened to the named state.
class CEventSceneStateMissing : public CEventScene, public CNodeStatePayload
{
	KORVIX_EVENT_TYPE(CEventSceneStateMissing, 69, CEventScene)
public:
	CEventSceneStateMissing() = default;
	template <class TNode>
	CEventSceneStateMissing(TNode* node, NameId stateName) : CNodeStatePayload(node, stateName)
	{
	}
};

class CEventNodeStateDone : public CEventScene, public CNodeStatePayload
{
	KORVIX_EVENT_TYPE(CEventNodeStateDone, 71, CEventScene)
public:
	CEventNodeStateDone() = default;
	// Passes the node on with its own type, since CNodeStatePayload needs the complete class to
	// take its reference.
	template <class TNode>
	CEventNodeStateDone(TNode* node, NameId stateName) : CNodeStatePayload(node, stateName)
	{
	}
};

class CEventSceneChildrenStateBegin : public CEventScene, public CNodeStatePayload
{
	KORVIX_EVENT_TYPE(CEventSceneChildrenStateBegin, 73, CEventScene)
public:
	CEventSceneChildrenStateBegin() = default;
	template <class TNode>
	CEventSceneChildrenStateBegin(TNode* node, NameId stateName) : CNodeStatePayload(node, stateName)
	{
	}
};

class CEventSceneChildrenStateEnded : public CEventScene, public CNodeStatePayload
{
	KORVIX_EVENT_TYPE(CEventSceneChildrenStateEnded, 75, CEventScene)
public:
	CEventSceneChildrenStateEnded() = default;
	template <class TNode>
	CEventSceneChildrenStateEnded(TNode* node, NameId stateName) : CNodeStatePayload(node, stateName)
	{
	}
};

// Stands beside CEventScene, not below it, and sets its own category, so sound events do not match
// a check for scene events.
class CEventSound : public CEvent
{
	KORVIX_EVENT_TYPE(CEventSound, 8, CEvent)
public:
	CEventSound() { Category = EEC_SOUND; }
};

// Handed to a cue copy that has ended, just before it leaves the playing list.
class CEventSoundFinished : public CEventSound
{
	KORVIX_EVENT_TYPE(CEventSoundFinished, 79, CEventSound)
public:
	explicit CEventSoundFinished(CSoundCue* cue = nullptr) : Cue(cue) {}
	// Borrowed: the event is handed on at once.
	CSoundCue* getCue() const { return Cue; }

private:
	// Has no initialiser of its own: the only constructor sets it, to null when called without a
	// cue.
	CSoundCue* Cue;
};

} // namespace korvix
