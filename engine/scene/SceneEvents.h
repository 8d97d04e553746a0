#pragma once

#include "engine/core/CEventOf.h"
#include "engine/core/CHeldPointer.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/NameId.h"

namespace korvix {

class BaseNode;
class State;
class Base;

// {node, state name} of the events of the node state protocol.
class CNodeStatePayload
{
public:
	CNodeStatePayload() = default;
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

// {first, second} of the control events; "control" is the one posting.
class CNodePairPayload
{
public:
	CNodePairPayload() = default;
	template <class TFirst, class TSecond>
	CNodePairPayload(TFirst* first, TSecond* second) : First(first), Second(second)
	{
	}
	BaseNode* getFirst() const { return First.get(); }
	BaseNode* getSecond() const { return Second.get(); }

private:
	CHeldPointer<BaseNode> First;
	CHeldPointer<BaseNode> Second;
};

// {node} of the events that name one node.
class CNodePayload
{
public:
	CNodePayload() = default;
	template <class TNode>
	explicit CNodePayload(TNode* node) : Node(node)
	{
	}
	BaseNode* getNode() const { return Node.get(); }

private:
	CHeldPointer<BaseNode> Node;
};

// {from scene, to scene, flag} of the scene-change events (either scene may be null).
class CSceneChangePayload
{
public:
	CSceneChangePayload() = default;
	template <class TFrom, class TTo>
	CSceneChangePayload(TFrom* from, TTo* to, bool flag) : From(from), To(to), Flag(flag)
	{
	}
	BaseNode* getFromScene() const { return From.get(); }
	BaseNode* getToScene() const { return To.get(); }
	// forward for 37 and 39; the keep-from flag for 38
	bool getFlag() const { return Flag; }

private:
	CHeldPointer<BaseNode> From;
	CHeldPointer<BaseNode> To;
	bool Flag = false;
};

// Node event ids that no engine event class has: the node and state event maps
// keep their entries for classes of the game that may bring them.
constexpr int EVENT_ID_NODE_36 = 36;
constexpr int EVENT_ID_NODE_65 = 65;

// Scene and node notifications.

class CEventScene : public CEventOf<7, CEvent>
{
public:
	CEventScene() { Category = EEC_SCENE; }
};

class CEventSceneAttached : public CEventOf<34, CEventScene, CNodePayload>
{
public:
	using CEventOf::CEventOf;
	BaseNode* getManager() const { return getNode(); }
};

class CEventTemplateCollectionChanged : public CEventOf<35, CEventScene, CNodePayload>
{
public:
	using CEventOf::CEventOf;
	BaseNode* getCollection() const { return getNode(); }
};

KORVIX_EVENT(CEventSceneChange, 37, CEventScene, CSceneChangePayload)
KORVIX_EVENT(CEventSceneTransitionFinished, 38, CEventSceneChange)
KORVIX_EVENT(CEventSceneActiveChanged, 39, CEventSceneChange)

class CEventMessageBoxResult : public CEventOf<40, CEventScene>
{
public:
	explicit CEventMessageBoxResult(int32_t result = -1) : Result(result) {}
	// position of the pressed button in the box's list
	int32_t getResult() const { return Result; }

private:
	int32_t Result;
};

// {tab left, tab entered} of a tab scene's switch; the tab left is null on a
// first activation.
class CEventTabSwitch : public CEventOf<41, CEventScene>
{
public:
	CEventTabSwitch() = default;
	template <class TLeft, class TEntered>
	CEventTabSwitch(TLeft* left, TEntered* entered) : Left(left), Entered(entered)
	{
	}
	BaseNode* getPreviousTab() const { return Left.get(); }
	BaseNode* getNewTab() const { return Entered.get(); }

private:
	CHeldPointer<BaseNode> Left;
	CHeldPointer<BaseNode> Entered;
};

KORVIX_EVENT(CEventTabSwitchEnd, 42, CEventTabSwitch)
KORVIX_EVENT(CEventTabSwitchBegin, 43, CEventTabSwitch)

// The control events, each {first, second}: the engine posts none of 44 and
// 46 (the bases of 45 and 47), yet a control handles them when it gets them.
KORVIX_EVENT(CEventControlPress, 44, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlPressed, 45, CEventControlPress)
KORVIX_EVENT(CEventControlRelease, 46, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlReleased, 47, CEventControlRelease)
KORVIX_EVENT(CEventControlHover, 48, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlHovered, 49, CEventControlHover)
KORVIX_EVENT(CEventControlUnhover, 50, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlUnhovered, 51, CEventControlUnhover)
KORVIX_EVENT(CEventControlFocus, 52, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlFocused, 53, CEventControlFocus)
KORVIX_EVENT(CEventControlUnfocus, 54, CEventScene, CNodePairPayload)
KORVIX_EVENT(CEventControlUnfocused, 55, CEventControlUnfocus)

class CEventControlClick : public CEventOf<56, CEventScene, CNodePayload>
{
public:
	using CEventOf::CEventOf;
	BaseNode* getControl() const { return getNode(); }
};

KORVIX_EVENT(CEventControlClicked, 57, CEventControlClick)

class CEventControlActivate : public CEventOf<58, CEventScene, CNodePayload>
{
public:
	using CEventOf::CEventOf;
	BaseNode* getControl() const { return getNode(); }
};

KORVIX_EVENT(CEventControlActivated, 59, CEventControlActivate)

// A user's change of a control's value (a check box toggled, a slider moved).
class CEventValueChanged : public CEventOf<60, CEventScene, CNodePayload>
{
public:
	using CEventOf::CEventOf;
	BaseNode* getControl() const { return getNode(); }
};

// {list, item index} of the list events.
class CListItemPayload
{
public:
	CListItemPayload() = default;
	template <class TList>
	CListItemPayload(TList* list, int32_t item) : List(list), Item(item)
	{
	}
	BaseNode* getList() const { return List.get(); }
	int32_t getItemIndex() const { return Item; }

private:
	CHeldPointer<BaseNode> List;
	int32_t Item = -1;
};

KORVIX_EVENT(CEventListItemSelected, 61, CEventScene, CListItemPayload)
KORVIX_EVENT(CEventListItemPressed, 62, CEventScene, CListItemPayload)

class CEventListItemChecked : public CEventOf<63, CEventScene, CListItemPayload>
{
public:
	CEventListItemChecked() = default;
	template <class TList>
	CEventListItemChecked(TList* list, int32_t item, bool checked) : CEventOf(list, item), Checked(checked)
	{
	}
	// the item's check box state after the click
	bool isChecked() const { return Checked; }

private:
	bool Checked = false;
};

KORVIX_EVENT(CEventListItemHovered, 64, CEventScene, CListItemPayload)

// Handed on at once, never queued: the element is borrowed.
class CEventAnimatorFinished : public CEventOf<66, CEventScene>
{
public:
	CEventAnimatorFinished() = default;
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

class CEventStateEntered : public CEventOf<67, CEventScene>
{
public:
	CEventStateEntered() = default;
	template <class TState>
	CEventStateEntered(TState* state, NameId parameter) : EnteredState(state), Parameter(parameter)
	{
	}
	State* getState() const { return EnteredState.get(); }
	NameId getParameter() const { return Parameter; }

private:
	CHeldPointer<State> EnteredState;
	NameId Parameter;
};

class CEventStateLeft : public CEventOf<68, CEventScene>
{
public:
	CEventStateLeft() = default;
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
	CHeldPointer<State> LeftState;
	NameId Parameter;
	bool Interrupted = false;
};

KORVIX_EVENT(CEventSceneStateMissing, 69, CEventScene, CNodeStatePayload)
KORVIX_EVENT(CEventNodeStateDone, 71, CEventScene, CNodeStatePayload)
KORVIX_EVENT(CEventSceneChildrenStateBegin, 73, CEventScene, CNodeStatePayload)
KORVIX_EVENT(CEventSceneChildrenStateEnded, 75, CEventScene, CNodeStatePayload)

} // namespace korvix
