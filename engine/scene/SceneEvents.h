#pragma once

#include "engine/core/CEvent.h"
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

class CEventScene : public CEvent
{
	KORVIX_EVENT_TYPE(CEventScene, 7, CEvent)
public:
	CEventScene() { Category = EEC_SCENE; }
};

class CEventSceneAttached : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventSceneAttached, 34, CEventScene)
public:
	CEventSceneAttached() = default;
	template <class TNode>
	explicit CEventSceneAttached(TNode* node) : Node(node)
	{
	}
	BaseNode* getManager() const { return Node.get(); }

private:
	CHeldPointer<BaseNode> Node;
};

class CEventTemplateCollectionChanged : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventTemplateCollectionChanged, 35, CEventScene)
public:
	CEventTemplateCollectionChanged() = default;
	template <class TNode>
	explicit CEventTemplateCollectionChanged(TNode* node) : Node(node)
	{
	}
	BaseNode* getCollection() const { return Node.get(); }

private:
	CHeldPointer<BaseNode> Node;
};

class CEventSceneChange : public CEventScene, public CSceneChangePayload
{
	KORVIX_EVENT_TYPE(CEventSceneChange, 37, CEventScene)
public:
	CEventSceneChange() = default;
	template <class TFrom, class TTo>
	CEventSceneChange(TFrom* from, TTo* to, bool flag) : CSceneChangePayload(from, to, flag)
	{
	}
};

class CEventSceneTransitionFinished : public CEventSceneChange
{
	KORVIX_EVENT_TYPE(CEventSceneTransitionFinished, 38, CEventSceneChange)
public:
	using CEventSceneChange::CEventSceneChange;
};

class CEventSceneActiveChanged : public CEventSceneChange
{
	KORVIX_EVENT_TYPE(CEventSceneActiveChanged, 39, CEventSceneChange)
public:
	using CEventSceneChange::CEventSceneChange;
};

class CEventMessageBoxResult : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventMessageBoxResult, 40, CEventScene)
public:
	explicit CEventMessageBoxResult(int32_t result = -1) : Result(result) {}
	// position of the pressed button in the box's list
	int32_t getResult() const { return Result; }

private:
	int32_t Result;
};

// {tab left, tab entered} of a tab scene's switch; the tab left is null on a
// first activation.
class CEventTabSwitch : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventTabSwitch, 41, CEventScene)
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

class CEventTabSwitchEnd : public CEventTabSwitch
{
	KORVIX_EVENT_TYPE(CEventTabSwitchEnd, 42, CEventTabSwitch)
public:
	using CEventTabSwitch::CEventTabSwitch;
};

class CEventTabSwitchBegin : public CEventTabSwitch
{
	KORVIX_EVENT_TYPE(CEventTabSwitchBegin, 43, CEventTabSwitch)
public:
	using CEventTabSwitch::CEventTabSwitch;
};

class CEventControlPress : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlPress, 44, CEventScene)
public:
	CEventControlPress() = default;
	template <class TFirst, class TSecond>
	CEventControlPress(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlPressed : public CEventControlPress
{
	KORVIX_EVENT_TYPE(CEventControlPressed, 45, CEventControlPress)
public:
	using CEventControlPress::CEventControlPress;
};

class CEventControlRelease : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlRelease, 46, CEventScene)
public:
	CEventControlRelease() = default;
	template <class TFirst, class TSecond>
	CEventControlRelease(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlReleased : public CEventControlRelease
{
	KORVIX_EVENT_TYPE(CEventControlReleased, 47, CEventControlRelease)
public:
	using CEventControlRelease::CEventControlRelease;
};

class CEventControlHover : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlHover, 48, CEventScene)
public:
	CEventControlHover() = default;
	template <class TFirst, class TSecond>
	CEventControlHover(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlHovered : public CEventControlHover
{
	KORVIX_EVENT_TYPE(CEventControlHovered, 49, CEventControlHover)
public:
	using CEventControlHover::CEventControlHover;
};

class CEventControlUnhover : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlUnhover, 50, CEventScene)
public:
	CEventControlUnhover() = default;
	template <class TFirst, class TSecond>
	CEventControlUnhover(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlUnhovered : public CEventControlUnhover
{
	KORVIX_EVENT_TYPE(CEventControlUnhovered, 51, CEventControlUnhover)
public:
	using CEventControlUnhover::CEventControlUnhover;
};

class CEventControlFocus : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlFocus, 52, CEventScene)
public:
	CEventControlFocus() = default;
	template <class TFirst, class TSecond>
	CEventControlFocus(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlFocused : public CEventControlFocus
{
	KORVIX_EVENT_TYPE(CEventControlFocused, 53, CEventControlFocus)
public:
	using CEventControlFocus::CEventControlFocus;
};

class CEventControlUnfocus : public CEventScene, public CNodePairPayload
{
	KORVIX_EVENT_TYPE(CEventControlUnfocus, 54, CEventScene)
public:
	CEventControlUnfocus() = default;
	template <class TFirst, class TSecond>
	CEventControlUnfocus(TFirst* first, TSecond* second) : CNodePairPayload(first, second)
	{
	}
};

class CEventControlUnfocused : public CEventControlUnfocus
{
	KORVIX_EVENT_TYPE(CEventControlUnfocused, 55, CEventControlUnfocus)
public:
	using CEventControlUnfocus::CEventControlUnfocus;
};

class CEventControlClick : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlClick, 56, CEventScene)
public:
	CEventControlClick() = default;
	template <class TNode>
	explicit CEventControlClick(TNode* node) : Node(node)
	{
	}
	BaseNode* getControl() const { return Node.get(); }

private:
	CHeldPointer<BaseNode> Node;
};

class CEventControlClicked : public CEventControlClick
{
	KORVIX_EVENT_TYPE(CEventControlClicked, 57, CEventControlClick)
public:
	using CEventControlClick::CEventControlClick;
};

class CEventControlActivate : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventControlActivate, 58, CEventScene)
public:
	CEventControlActivate() = default;
	template <class TNode>
	explicit CEventControlActivate(TNode* node) : Node(node)
	{
	}
	BaseNode* getControl() const { return Node.get(); }

private:
	CHeldPointer<BaseNode> Node;
};

class CEventControlActivated : public CEventControlActivate
{
	KORVIX_EVENT_TYPE(CEventControlActivated, 59, CEventControlActivate)
public:
	using CEventControlActivate::CEventControlActivate;
};

// A user's change of a control's value (a check box toggled, a slider moved).
class CEventValueChanged : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventValueChanged, 60, CEventScene)
public:
	CEventValueChanged() = default;
	template <class TNode>
	explicit CEventValueChanged(TNode* control) : Control(control)
	{
	}
	BaseNode* getControl() const { return Control.get(); }

private:
	CHeldPointer<BaseNode> Control;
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

class CEventListItemSelected : public CEventScene, public CListItemPayload
{
	KORVIX_EVENT_TYPE(CEventListItemSelected, 61, CEventScene)
public:
	CEventListItemSelected() = default;
	template <class TList>
	CEventListItemSelected(TList* list, int32_t item) : CListItemPayload(list, item)
	{
	}
};

class CEventListItemPressed : public CEventScene, public CListItemPayload
{
	KORVIX_EVENT_TYPE(CEventListItemPressed, 62, CEventScene)
public:
	CEventListItemPressed() = default;
	template <class TList>
	CEventListItemPressed(TList* list, int32_t item) : CListItemPayload(list, item)
	{
	}
};

class CEventListItemChecked : public CEventScene, public CListItemPayload
{
	KORVIX_EVENT_TYPE(CEventListItemChecked, 63, CEventScene)
public:
	CEventListItemChecked() = default;
	template <class TList>
	CEventListItemChecked(TList* list, int32_t item, bool checked) : CListItemPayload(list, item), Checked(checked)
	{
	}
	// the item's check box state after the click
	bool isChecked() const { return Checked; }

private:
	bool Checked = false;
};

class CEventListItemHovered : public CEventScene, public CListItemPayload
{
	KORVIX_EVENT_TYPE(CEventListItemHovered, 64, CEventScene)
public:
	CEventListItemHovered() = default;
	template <class TList>
	CEventListItemHovered(TList* list, int32_t item) : CListItemPayload(list, item)
	{
	}
};

// Handed on at once, never queued: the element is borrowed.
class CEventAnimatorFinished : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventAnimatorFinished, 66, CEventScene)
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

class CEventStateEntered : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventStateEntered, 67, CEventScene)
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

class CEventStateLeft : public CEventScene
{
	KORVIX_EVENT_TYPE(CEventStateLeft, 68, CEventScene)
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

} // namespace korvix
