#pragma once

#include "engine/content/CContent.h"
#include "engine/core/CKeptEvent.h"
#include "engine/core/CKeptSnapshot.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/NameId.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/IPropertyIO.h"
#include "engine/scene/NodeTypeIds.h"
#include "engine/scene/PropertyFileTable.h"
#include "engine/scene/PropertyTable.h"
#include "engine/scene/RenderEntry.h"
#include "engine/scene/StateResolver.h"

#include <SColor.h>
#include <cstdint>
#include <map>
#include <matrix4.h>
#include <rect.h>
#include <typeinfo>
#include <vector>
#include <vector2d.h>
#include <vector3d.h>

namespace irr::video {
class IVideoDriver;
}

namespace korvix {

namespace video {
class CVideoDevice;
}

namespace io {
class IXMLReader;
class IXMLWriter;
}

class CNodeFactory;
class CTimerManager;
class INodeOwner;
class INodeScene;
class State;

// Type name, type id and ancestry test of a node class, and the creation of a
// new node of the class for clone. The class has a (ContentId, parent, owner)
// constructor.
#define KORVIX_NODE_TYPE(ClassName, Id, BaseClass)                                                       \
public:                                                                                                  \
	static constexpr int NodeTypeId = Id;                                                                \
	const wchar_t* getTypeName() const override { return L"" #ClassName; }                                \
	const wchar_t* getClassName() const override { return L"" #ClassName; }                               \
	int getTypeId() const override { return NodeTypeId; }                                                \
	bool isKindOf(int typeId) const override { return typeId == NodeTypeId || BaseClass::isKindOf(typeId); } \
                                                                                                         \
protected:                                                                                               \
	::korvix::BaseNode* createOfSameClass(const ::korvix::ContentId& id, ::korvix::BaseNode* parent,     \
		::korvix::INodeOwner* owner) const override                                                      \
	{                                                                                                    \
		return new ClassName(id, parent, owner);                                                         \
	}                                                                                                    \
                                                                                                         \
public:

// The root of every element of the scene graph: a relative 2D transform with a
// cached absolute one, a box ("Bounds"), a tint, visibility and hit flags, an
// ordered list of children and a map of named states.
//
// A node is content ("snod") and an event listener whose upward and downward
// sends follow the tree. Its parent, owner and scene are borrowed: the parent
// holds a reference to each child, and the owner and scene of a node are those
// of its parent once attached. Everything runs on the main thread; event
// delivery is synchronous and may change the tree while a call is under way.
class BaseNode : public CContent, public IPropertyIO
{
	KORVIX_DECLARE_EVENT_MAP()
public:
	static constexpr int NodeTypeId = ENT_BASE_NODE;

	// Count 1 for the caller. With a parent, the parent's addChild ends the
	// constructor (the node then takes the parent's owner and scene, and the
	// caller still holds its reference); outside clone and the factory, make
	// children with addNewChild instead.
	explicit BaseNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~BaseNode() override;

	// --- content and class identity
	ContentTypeCode getTypeCode() const override { return ECT_SCENE_NODE; }
	// clone(nullptr, nullptr).
	CContent* clone() override;
	// A new node of the same class with a copy of this one's settings, children
	// and states. An empty owner means this node's. With a parent the parent
	// holds the copy and the answer is lent; without, the caller owns it. Null
	// for a class that makes no copies.
	BaseNode* clone(BaseNode* parent, INodeOwner* owner);

	static const PropertyTable& classPropertyTable();
	virtual const PropertyTable& getPropertyTable() const { return classPropertyTable(); }
	using PropertyFileTableType = PropertyFileTable;
	static const PropertyFileTable& classPropertyFileTable();
	// The rows that saveProperties and loadProperties walk.
	virtual const PropertyFileTable& getPropertyFileTable() const { return classPropertyFileTable(); }
	virtual const wchar_t* getTypeName() const { return L"BaseNode"; }
	virtual const wchar_t* getClassName() const { return L"BaseNode"; }
	virtual int getTypeId() const { return NodeTypeId; }
	// True for the class's id and its ancestors'; BaseNode's is 0.
	virtual bool isKindOf(int typeId) const { return typeId == NodeTypeId; }

	// --- drawing and hit testing
	// Appends the entries of this subtree; refreshes dirty transforms and tints.
	virtual void collectRenderables(RenderList& list);
	// Draws the entry this node added: for BaseNode, a clipped group.
	virtual void render(video::CVideoDevice* device, const irr::core::rectf* clip);
	// Strictly inside the box, in the node's local units. A node whose absolute
	// transform has no inverse contains no point.
	virtual bool isPointInside(const irr::core::vector3df& point) const;
	// Whether the node itself takes a hit; a plain node never does.
	virtual bool hitTest(const irr::core::vector3df& point);
	// The first node, in pre-order, that takes the hit; invisible or unhittable
	// nodes hide their subtrees.
	BaseNode* findNodeAt(const irr::core::vector3df& point);

	// --- states
	virtual void setChildrenState(NameId name, StateResolver resolver);
	virtual void setState(NameId name, StateResolver resolver, NameId parameter);
	virtual void updateAbsoluteTransform();
	virtual void updateAbsoluteTint();
	// After loading or cloning.
	virtual void onLoaded() {}
	// After the rows of a "Properties" block are loaded, for what follows from
	// them together.
	virtual void onPropertiesLoaded() {}
	// Copies the settings (not the internal flag, user data or dirty flags),
	// then copyChildrenAndStates; nothing of this node is removed first.
	virtual void copyFrom(const BaseNode* source, INodeOwner* owner);
	void copyChildrenAndStates(const BaseNode* source);

	// --- handlers of the event map; each answers whether it consumed the event
	virtual bool onSceneAttached(CEventSceneAttached* event);
	virtual bool onTemplateCollectionChanged(CEventTemplateCollectionChanged* event);
	virtual bool onEvent36(CEvent* event);
	virtual bool onEvent65(CEvent* event);
	virtual bool onAnimatorFinished(CEventAnimatorFinished* event);
	virtual bool onStateEntered(CEventStateEntered* event);
	// The current state ended: 71 to the parent, then its next state unless
	// the parent consumed the 71 or the run was stopped.
	virtual bool onStateEnded(CEventStateLeft* event);
	// Counts a child's 71 against setChildrenState; at 0, 75.
	virtual bool onChildStateDone(CEventNodeStateDone* event);
	virtual bool onChildrenStateDone(CEventSceneChildrenStateEnded* event);

	// The pre-listeners, the event map, the post-listeners.
	bool onEvent(CEvent* event) override;
	// To the parent, when its mask meets the event's category.
	bool sendUp(int mode, CEvent* event) override;
	// To the children, the last one first, until one consumes it.
	bool sendDown(int mode, CEvent* event) override;

	// --- tree
	// The one way to make a child: a new node of the class, made without a
	// parent and then added. Lent, as clone(parent) is: this node holds the
	// only reference. (A part that must be set up before it joins, such as an
	// internal one, is made with CSmartPointer<TNode>::adopt(new TNode(id))
	// and handed to addChild.)
	template <class TNode>
	TNode* addNewChild(const ContentId& id = ContentId())
	{
		auto child = CSmartPointer<TNode>::adopt(new TNode(id));
		addChild(child.get());
		return child.get();
	}
	// A null child, the node itself or one of its ancestors is refused. A
	// child of another parent leaves it first; a child of this node moves to
	// the end. An internal child is held but kept out of the children.
	void addChild(BaseNode* child);
	// As addChild, placed right after the sibling: first for null, last when
	// the sibling is not a child.
	void insertChild(BaseNode* child, BaseNode* sibling);
	// Detaches the child; its subtree loses owner and scene. False when it is
	// not a child of this node.
	bool removeChild(BaseNode* child);
	void removeAllChildren();
	// Leaves the old parent and joins the new one (null: none). A node that no
	// parent took and nobody else holds is destroyed.
	void setParent(BaseNode* newParent);
	BaseNode* getParent() const { return Parent; }
	uint32_t getChildCount() const { return static_cast<uint32_t>(Children.size()); }
	// Lent; null outside the children.
	BaseNode* getChild(uint32_t index) const { return index < Children.size() ? Children[index].get() : nullptr; }
	// Direct children first, then each child's subtree in turn. depth 1: the
	// direct children only; -1 (or 0): no limit.
	BaseNode* findChild(NameId name, int32_t depth) const;
	// Sets owner and scene over the subtree; with a scene, each node enters
	// its default state before its children get theirs.
	void setOwner(INodeOwner* owner, INodeScene* scene);
	INodeOwner* getOwner() const { return Owner; }
	INodeScene* getScene() const { return Scene; }

	// --- settings
	NameId getName() const { return Name; }
	void setName(NameId name) { Name = name; }
	const irr::core::vector3df& getPosition() const { return Position; }
	void setPosition(const irr::core::vector3df& position);
	const irr::core::vector3df& getRotation() const { return Rotation; }
	void setRotation(const irr::core::vector3df& rotation);
	const irr::core::vector3df& getScale() const { return Scale; }
	void setScale(const irr::core::vector3df& scale);
	const irr::core::vector3df& getBounds() const { return Bounds; }
	// Negative width and height become 0; z is always 0.
	void setBounds(const irr::core::vector3df& bounds);
	const irr::core::vector2df& getPivotPoint() const { return PivotPoint; }
	void setPivotPoint(const irr::core::vector2df& pivot);
	irr::video::SColor getTintColor() const { return TintColor; }
	void setTintColor(irr::video::SColor color);
	bool isVisible() const { return Visible; }
	void setVisible(bool visible) { Visible = visible; }
	bool canBeHit() const { return CanBeHit; }
	void setCanBeHit(bool canBeHit) { CanBeHit = canBeHit; }
	bool areChildrenClipped() const { return ChildrenClipped; }
	void setChildrenClipped(bool clipped) { ChildrenClipped = clipped; }
	// An internal part of its parent: never saved or cloned; a node that is
	// internal when attached is kept out of the children array.
	bool isInternal() const { return Internal; }
	void setInternal(bool internal) { Internal = internal; }
	const irr::core::matrix4& getAbsoluteTransform() const { return AbsoluteTransform; }
	// The depth key of this node's draw-list entries: the z translation of its
	// absolute transform (the sum of the z positions along the parent chain).
	float getRenderDepth() const { return AbsoluteTransform[14]; }
	irr::video::SColor getAbsoluteTint() const { return AbsoluteTint; }
	bool isTransformDirty() const { return TransformDirty; }
	bool isTintDirty() const { return TintDirty; }
	// Any counted object for game code; null allowed.
	void setUserData(irr::IReferenceCounted* data);
	irr::IReferenceCounted* getUserData() const { return UserData.get(); }

	// Gives the value to the setter of the first row of exactly that name;
	// nothing when no row has it.
	void setPropertyByName(const std::string& name, const IPropertyData* value);
	// The rows of getPropertyFileTable; a class gives its own in its table.
	void saveProperties(CPropertyContainer& container) const final;
	void loadProperties(const CPropertyContainer& container) final;

	// --- scene files
	// Reads the content of the "SceneNode" element the reader stands on, up to
	// its closing tag, replacing the children and states; then onLoaded.
	// Children are made by the factory (the process's one when null).
	virtual void load(io::IXMLReader* reader, CNodeFactory* factory);
	// The node as one "SceneNode" element; nothing for an internal node.
	virtual void save(io::IXMLWriter* writer) const;
	// The "States" block the reader stands on; replaces the states.
	void readStates(io::IXMLReader* reader);
	void writeStates(io::IXMLWriter* writer) const;

	// --- events
	// Hands the event to the owner's queue when the node has an owner and the
	// listener's mask meets the event's category; otherwise nothing. The queue
	// takes its own reference: the caller drops the one it has.
	void queueEvent(IEventListener* listener, int mode, CEvent* event);
	void queueEventToParent(int mode, CEvent* event);

	// --- states
	// Null when the node has none of that name.
	State* getState(NameId name) const;
	State* getCurrentState() const { return CurrentState; }
	// Takes a reference; false (and the state is not taken) when the node
	// already has a state of that name or the state is null.
	bool addState(State* state);
	uint32_t getStateCount() const { return static_cast<uint32_t>(States.size()); }
	// Lent; by name.
	const std::map<NameId, CSmartPointer<State>>& getStates() const { return States; }
	NameId getDefaultState() const { return DefaultState; }
	void setDefaultState(NameId name) { DefaultState = name; }
	void stopState(NameId name, bool jumpToEnd);
	void stopAllStates(bool jumpToEnd);
	// Drops every state without stopping it.
	void removeAllStates();
	// A state that cannot run counts as done: to self 73 then 75 to this
	// node, else 69 then 71 to the parent.
	void reportStateDone(NameId name, bool toSelf);

protected:
	virtual BaseNode* createOfSameClass(const ContentId& id, BaseNode* parent, INodeOwner* owner) const;

	// The start of every collectRenderables: false for an invisible node,
	// whose subtree draws nothing; else its transform and tint are brought up
	// to date. A drawing class then adds its entry and its children's:
	//   if (!prepareRender()) return;
	//   addRenderEntry(list, order);
	//   collectChildRenderables(list);
	bool prepareRender()
	{
		if (!Visible)
			return false;
		if (__builtin_expect(TransformDirty || TintDirty, 0))
			refreshAbsolutes();
		return true;
	}
	// The transform and tint brought up to date where they are dirty.
	void refreshAbsolutes();
	// An entry for this node at its render depth.
	// Appended in place: the array's push_back copies the entry through its
	// general insert, which costs as much as the rest of the collection.
	void addRenderEntry(RenderList& list, uint32_t order)
	{
		const uint32_t used = list.size();
		if (__builtin_expect(used >= list.allocated_size(), 0))
			growRenderList(list);
		list.set_used(used + 1);
		list[used] = {this, getRenderDepth(), order};
		list.set_sorted(false);
	}
	// The rest of a collection that is only the node's own entry (when drawn)
	// and then its children's: adds them, and keeps the decision, so that
	// while the node is clean its parent adds the same without the virtual
	// call, much of the cost of collecting a large scene. What is kept, even
	// whether there are children, lies on the line of the node's flags and
	// depth: the parent reads no other. Kept only for a node of exactly
	// TClass, as a subclass may collect otherwise. The depth is read when the
	// entry is added. A new absolute tint or a new child drops the decision;
	// the class drops it when anything else that decides it changes.
	template <class TClass>
	void collectPlainEntry(RenderList& list, bool drawn, uint32_t order)
	{
		if (drawn)
			addRenderEntry(list, order);
		PlainEntry = typeid(*this) == typeid(TClass);
		PlainEntryDrawn = drawn;
		PlainEntryHasChildren = !Children.empty();
		PlainEntryOrder = order;
		// a child added from here on drops it again
		collectChildRenderables(list);
	}
	void dropPlainEntry() { PlainEntry = false; }
	// Each child's entries, first child first.
	void collectChildRenderables(RenderList& list);
	// Room for half as many entries again, out of line: the inlined append
	// stays small.
	static void growRenderList(RenderList& list);
	// The event to each child whose mask meets its category, until one
	// consumes it: the last child first, or the first one first. The walk is
	// over a snapshot kept from send to send; a child removed meanwhile is not
	// asked.
	bool sendToChildren(int mode, CEvent* event, bool firstChildFirst);

	// An event made from the arguments, sent to this node's onEvent, dropped.
	template <class TEvent, class... TArgs>
	bool sendToSelf(TArgs&&... args)
	{
		return onEvent(CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// The keeper's event made from the arguments, to this node's onEvent.
	template <class TEvent, class... TArgs>
	bool sendToSelf(CKeptEvent<TEvent>& keeper, TArgs&&... args)
	{
		return onEvent(keeper.make(std::forward<TArgs>(args)...).get());
	}
	// The same sent to the parent with mode 0.
	template <class TEvent, class... TArgs>
	bool sendToParent(TArgs&&... args)
	{
		return sendUp(ERM_SELF, CScopedEvent<TEvent>(std::forward<TArgs>(args)...).get());
	}
	// The keeper's event made from the arguments, to the parent.
	template <class TEvent, class... TArgs>
	bool sendToParent(CKeptEvent<TEvent>& keeper, TArgs&&... args)
	{
		return sendUp(ERM_SELF, keeper.make(std::forward<TArgs>(args)...).get());
	}
	// The number of 71s of the name that make the 75 of setChildrenState, for
	// subclasses that count more than their children.
	void setPendingChildCount(NameId name, int32_t count);

private:
	using ChildList = std::vector<CSmartPointer<BaseNode>>;

	// A reference held by a call under way (a node keeping itself alive while
	// it sends, a walk over a snapshot of children), counted so that
	// onStateEnded can tell such holds from the node's real holders.
	class CCallHold
	{
	public:
		CCallHold() : Node(nullptr) {}
		explicit CCallHold(BaseNode* node);
		CCallHold(CCallHold&& other) noexcept : Node(other.Node) { other.Node = nullptr; }
		CCallHold(const CCallHold&) = delete;
		CCallHold& operator=(const CCallHold&) = delete;
		CCallHold& operator=(CCallHold&&) = delete;
		~CCallHold();
		// Holds the node; the hold held none.
		void hold(BaseNode* node);
		BaseNode* operator->() const { return Node; }
		BaseNode* get() const { return Node; }

	private:
		BaseNode* Node;
	};
	using ChildSnapshot = std::vector<CCallHold>;
	// A child list's snapshot for one walk, a few children held on the stack.
	class CChildWalk;
	// The count of 71s a setChildrenState of the name still waits for.
	struct SPendingChildren
	{
		NameId State;
		int32_t Count;
	};
	SPendingChildren* findPendingChildren(NameId name);

	bool isAncestorOrSelf(const BaseNode* node) const;
	// Takes the child's reference, removes it from its old parent and sets the
	// parent field: the common start of addChild and insertChild. False when
	// the child is refused.
	bool adoptChild(BaseNode* child, CSmartPointer<BaseNode>& reference);
	static void detach(BaseNode* child);
	// What the class's collection would add: the kept entry, then the children's.
	void addPlainEntry(RenderList& list);
	irr::core::matrix4 computeRelativeTransform() const;

	NameId Name;
	// what a render pass reads of every node, side by side
	irr::core::matrix4 AbsoluteTransform;
	irr::video::SColor AbsoluteTint{0xFFFFFFFF};
	bool TransformDirty = true;
	bool TintDirty = true;
	bool Visible = true;
	bool ChildrenClipped = false;
	bool CanBeHit = true;
	bool Internal = false;
	// see collectPlainEntry; with the two flags above beside them and these
	// as bits, the node keeps its size
	bool PlainEntry : 1;
	bool PlainEntryDrawn : 1;
	bool PlainEntryHasChildren : 1;
	uint32_t PlainEntryOrder = 0;
	irr::core::vector3df Position{0.f, 0.f, 0.f};
	irr::core::vector3df Rotation{0.f, 0.f, 0.f};
	irr::core::vector3df Scale{1.f, 1.f, 1.f};
	irr::core::vector3df Bounds{100.f, 100.f, 0.f};
	irr::core::vector2df PivotPoint{0.f, 0.f};
	irr::video::SColor TintColor{0xFFFFFFFF};
	BaseNode* Parent = nullptr;
	ChildList Children;
	// children that were internal when attached: held, but not in Children
	ChildList InternalChildren;
	std::map<NameId, CSmartPointer<State>> States;
	NameId DefaultState;
	State* CurrentState = nullptr;
	// only the names still waited for: a name done gives its place up, so
	// that a node changing states keeps the room and allocates nothing
	std::vector<SPendingChildren> PendingChildren;
	INodeOwner* Owner = nullptr;
	INodeScene* Scene = nullptr;
	CSmartPointer<irr::IReferenceCounted> UserData;
	// depth of next states entered from within an ending state's call
	uint32_t NextStateDepth = 0;
	uint32_t CallHolds = 0;
	// a clipped group's draw list, kept from pass to pass
	RenderList ClippedEntries;
	// the children snapshot of sendDown
	CKeptSnapshot<CCallHold> SendSnapshot;
	// the 73 and 75 of setChildrenState, sent whenever a group changes state;
	// last, away from what a render pass reads
	CKeptEvent<CEventSceneChildrenStateBegin> ChildrenStateBeginEvent;
	CKeptEvent<CEventSceneChildrenStateEnded> ChildrenStateEndedEvent;
};

// The node as TNode when its ancestry accepts TNode's type id, else null (null
// in, null out).
template <class TNode>
TNode* nodeCast(BaseNode* node)
{
	return node && node->isKindOf(TNode::NodeTypeId) ? static_cast<TNode*>(node) : nullptr;
}

} // namespace korvix
