/*
 * Keeps a tree of scene nodes and passes drawing, hit tests, events and states through it. A node
 * gets its owner and scene from its parent, and getting a scene enters its default state. Setters
 * only mark transform and tint dirty; the absolutes are recomputed from the parent downward when
 * needed. Handlers may move or release nodes in the middle of a call, so walks use snapshots and
 * hold what they visit. The walks for drawing, searching and events go over Children;
 * InternalChildren are only added and removed here.
 */
#include "engine/scene/BaseNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/MathHelpers.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/INodeOwner.h"
#include "engine/scene/INodeScene.h"
#include "engine/scene/NodeFile.h"
#include "engine/scene/State.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <algorithm>
#include <string>

namespace korvix {

// onStateEnded and onChildStateDone carry the state protocol and still answer false, so the event
// travels on; the other handlers named here do nothing but answer false.
KORVIX_EVENT_MAP(BaseNode, IEventListener,
	map.on(CEventSceneAttached::TypeId, &BaseNode::onSceneAttached);
	map.on(CEventTemplateCollectionChanged::TypeId, &BaseNode::onTemplateCollectionChanged);
	map.on(EVENT_ID_NODE_36, &BaseNode::onEvent36);
	map.on(EVENT_ID_NODE_65, &BaseNode::onEvent65);
	map.on(CEventAnimatorFinished::TypeId, &BaseNode::onAnimatorFinished);
	map.on(CEventStateEntered::TypeId, &BaseNode::onStateEntered);
	map.on(CEventStateLeft::TypeId, &BaseNode::onStateEnded);
	map.on(CEventNodeStateDone::TypeId, &BaseNode::onChildStateDone);
	map.on(CEventSceneChildrenStateEnded::TypeId, &BaseNode::onChildrenStateDone))

BaseNode::BaseNode(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: CContent(id), PlainEntry(false), PlainEntryDrawn(false), PlainEntryHasChildren(false), Owner(owner)
{
	// sendUp, sendToChildren and queueEvent compare this mask with the event's category; a node
	// lacking the bit is passed over.
	CategoryMask |= EEC_DEVICE | EEC_FLOW | EEC_SCENE | EEC_GAME;
	// The parent takes a reference besides the creator's and replaces the owner argument with its
	// own owner.
	if (parent)
		parent->addChild(this);
}

BaseNode::~BaseNode()
{
	// Detaching clears the back pointers, so children and states that someone else still holds do
	// not point to a dead node.
	removeAllChildren();
	removeAllStates();
	UserData = nullptr;
}

// Counts the hold in CallHolds as well as in the reference count, so that onStateEnded can tell
// references of running calls from those of real holders.
BaseNode::CCallHold::CCallHold(BaseNode* node) : Node(node)
{
	Node->grab();
	++Node->CallHolds;
}

BaseNode::CCallHold::~CCallHold()
{
	if (!Node)
		return;
	// Lowered before the drop, which may delete the node.
	--Node->CallHolds;
	Node->drop();
}

// Fills a hold that was made empty; filling it twice would lose the first node's reference.
void BaseNode::CCallHold::hold(BaseNode* node)
{
	Node = node;
	Node->grab();
	++Node->CallHolds;
}

// Each child held for the walk: a handler may change the list meanwhile. A
// few are held on the stack, so that a small group changing state, as a figure
// does every few frames, allocates nothing.
class BaseNode::CChildWalk
{
public:
	explicit CChildWalk(const ChildList& children) : Count(children.size())
	{
		// Eight children fit in Few, nine go to Many. Slots of Few left unfilled have no node, and
		// their destructors skip them.
		if (Count > HeldOnTheStack) {
			Many.reserve(Count);
			for (const auto& child : children)
				Many.emplace_back(child.get());
			return;
		}
		for (size_t i = 0; i < Count; ++i)
			Few[i].hold(children[i].get());
	}
	CChildWalk(const CChildWalk&) = delete;
	CChildWalk& operator=(const CChildWalk&) = delete;

	// The choice follows Count, as in the constructor, so both ends always point into the same
	// storage.
	const CCallHold* begin() const { return Count > HeldOnTheStack ? Many.data() : Few; }
	const CCallHold* end() const { return begin() + Count; }

private:
	static constexpr size_t HeldOnTheStack = 8;
	CCallHold Few[HeldOnTheStack];
	ChildSnapshot Many;
	const size_t Count;
};

// Makes a copy without a parent, under this node's owner; the caller gets its reference.
CContent* BaseNode::clone() { return clone(nullptr, nullptr); }

BaseNode* BaseNode::createOfSameClass(const ContentId& id, BaseNode* parent, INodeOwner* owner) const
{
	return new BaseNode(id, parent, owner);
}

// Makes a node of the same class, fills it from this one and then tells it that it is loaded. With
// a parent, the parent's list holds the copy and the returned pointer is borrowed; without one,
// the caller owns the single reference. A null owner stands for this node's owner.
BaseNode* BaseNode::clone(BaseNode* parent, INodeOwner* owner)
{
	if (!owner)
		owner = Owner;
	BaseNode* copy = createOfSameClass(Id, parent, owner);
	// a class that has no copies of its own
	if (!copy)
		return nullptr;
	copy->copyFrom(this, owner);
	copy->onLoaded();
	if (parent)
		copy->drop();
	return copy;
}

void BaseNode::copyFrom(const BaseNode* source, INodeOwner* /*owner*/)
{
	if (!source || source == this)
		return;
	Name = source->Name;
	AbsoluteTransform = source->AbsoluteTransform;
	Position = source->Position;
	Rotation = source->Rotation;
	Scale = source->Scale;
	Bounds = source->Bounds;
	PivotPoint = source->PivotPoint;
	TintColor = source->TintColor;
	Visible = source->Visible;
	CanBeHit = source->CanBeHit;
	ChildrenClipped = source->ChildrenClipped;
	// Comes last because it may enter the default state, which should find the copied values in
	// place and not be overwritten by them.
	copyChildrenAndStates(source);
}

// --- tree

bool BaseNode::isAncestorOrSelf(const BaseNode* node) const
{
	// Walks upward from this node, so it answers whether node is this one or lies above it;
	// adoptChild uses that to refuse cycles.
	for (const BaseNode* walk = this; walk; walk = walk->Parent) {
		if (walk == node)
			return true;
	}
	return false;
}

// The part shared by addChild and insertChild: refuses null, itself and its own ancestors, takes
// the child from its old parent and links it here. The caller still has to put the reference into
// a list and set the owner.
bool BaseNode::adoptChild(BaseNode* child, CSmartPointer<BaseNode>& reference)
{
	if (!child || child == this)
		return false;
	if (isAncestorOrSelf(child)) {
		getLogger()->log("Node not added: a node cannot become a child of its own subtree", ELL_ERROR);
		return false;
	}
	// Taken before the removal, since the old parent's list may hold the only reference.
	reference = child;
	if (child->Parent)
		child->Parent->removeChild(child);
	child->Parent = this;
	// its absolute transform and tint were those under the old parent
	child->TransformDirty = true;
	child->TintDirty = true;
	dropPlainEntry();
	return true;
}

// Appends the child. One that is already under this node is taken out first and so moves to the
// end.
void BaseNode::addChild(BaseNode* child)
{
	CSmartPointer<BaseNode> reference;
	if (!adoptChild(child, reference))
		return;
	(child->Internal ? InternalChildren : Children).push_back(std::move(reference));
	child->setOwner(Owner, Scene);
}

// Places the child right after sibling, in front for a null sibling, at the end when sibling is
// not in the list. With A, B, C, inserting X after A gives A, X, B, C. The position is looked up
// after adoptChild, which may have removed the child from this same list. Internal children are
// appended whatever the sibling.
void BaseNode::insertChild(BaseNode* child, BaseNode* sibling)
{
	CSmartPointer<BaseNode> reference;
	if (!adoptChild(child, reference))
		return;
	// placed before it gets owner and scene, so that a handler of its default
	// state can remove it again
	if (child->Internal) {
		InternalChildren.push_back(std::move(reference));
	} else {
		auto position = Children.end();
		if (!sibling) {
			position = Children.begin();
		} else {
			auto found = std::find(Children.begin(), Children.end(), sibling);
			if (found != Children.end())
				position = found + 1;
		}
		Children.insert(position, std::move(reference));
	}
	child->setOwner(Owner, Scene);
}

void BaseNode::detach(BaseNode* child)
{
	child->Parent = nullptr;
	// Without a scene no default state is entered; the call takes owner and scene from the whole
	// subtree.
	child->setOwner(nullptr, nullptr);
}

bool BaseNode::removeChild(BaseNode* child)
{
	if (!child)
		return false;
	for (ChildList* list : {&Children, &InternalChildren}) {
		auto found = std::find(list->begin(), list->end(), child);
		if (found == list->end())
			continue;
		// Moved out of the list so that the child outlives the erase until detach is through.
		CSmartPointer<BaseNode> reference = std::move(*found);
		list->erase(found);
		detach(child);
		return true;
	}
	return false;
}

void BaseNode::removeAllChildren()
{
	ChildList children;
	ChildList internalChildren;
	// The members are emptied first, so the node already counts as childless while its former
	// children are detached; the local lists release them at the end.
	children.swap(Children);
	internalChildren.swap(InternalChildren);
	for (ChildList* list : {&children, &internalChildren}) {
		for (auto& child : *list)
			detach(child.get());
	}
}

void BaseNode::setParent(BaseNode* newParent)
{
	// The old parent may hold the last reference, and the node has to survive until the new one
	// takes it. A null newParent only takes the node out.
	CCallHold self(this);
	if (Parent)
		Parent->removeChild(this);
	if (newParent)
		newParent->addChild(this);
}

BaseNode* BaseNode::findChild(NameId name, int32_t depth) const
{
	// All direct children are compared before any subtree is entered, so a near match wins over a
	// deeper one under an earlier child. A depth of 1 stops after the direct children, 2 also
	// reaches grandchildren, -1 has no limit.
	for (const auto& child : Children) {
		if (child->Name == name)
			return child.get();
	}
	int32_t nextDepth = depth == -1 ? -1 : depth - 1;
	if (nextDepth <= 0 && nextDepth != -1)
		return nullptr;
	for (const auto& child : Children) {
		if (BaseNode* found = child->findChild(name, nextDepth))
			return found;
	}
	return nullptr;
}

void BaseNode::setOwner(INodeOwner* owner, INodeScene* scene)
{
	Owner = owner;
	Scene = scene;
	// Nothing can call out when there is neither a default state to enter nor a child to pass the
	// values to, so the hold and the snapshot are saved.
	if (!(scene && !DefaultState.isEmpty()) && Children.empty())
		return;
	CCallHold self(this);
	// The fields are set before this because setState takes the timer manager from Scene.
	if (scene && !DefaultState.isEmpty())
		setState(DefaultState, nullptr, NameId());
	const CChildWalk snapshot(Children);
	for (const auto& child : snapshot) {
		// a handler moved this node, or the child, meanwhile: the newer call has
		// set the owner of what it moved
		if (Owner != owner || Scene != scene)
			return;
		if (child->Parent == this)
			child->setOwner(owner, scene);
	}
}

// --- transform and tint

void BaseNode::setPosition(const irr::core::vector3df& position)
{
	Position = position;
	TransformDirty = true;
}

void BaseNode::setRotation(const irr::core::vector3df& rotation)
{
	Rotation = rotation;
	TransformDirty = true;
}

void BaseNode::setScale(const irr::core::vector3df& scale)
{
	Scale = scale;
	TransformDirty = true;
}

void BaseNode::setBounds(const irr::core::vector3df& bounds)
{
	// Negative sizes become 0 and the depth is dropped: (-5, 20, 7) is stored as (0, 20, 0). No
	// dirty flag is needed, as the bounds do not enter the transform.
	Bounds.set(std::max(bounds.X, 0.f), std::max(bounds.Y, 0.f), 0.f);
}

void BaseNode::setPivotPoint(const irr::core::vector2df& pivot)
{
	PivotPoint = pivot;
	TransformDirty = true;
}

void BaseNode::setTintColor(irr::video::SColor color)
{
	TintColor = color;
	TintDirty = true;
}

void BaseNode::setUserData(irr::IReferenceCounted* data) { UserData = data; }

irr::core::matrix4 BaseNode::computeRelativeTransform() const
{
	// a local point p lands at Position + R(S(p - pivot))
	irr::core::matrix4 relative;
	relative.setRotationDegrees(Rotation);
	relative.setTranslation(Position);
	// The factors are multiplied on the right, so the last one acts on a point first. With
	// position (10, 0), scale 2, pivot (5, 5) and no rotation, the point (6, 5) goes to (1, 0),
	// then (2, 0), then (12, 0).
	if (!Scale.equals(irr::core::vector3df(1.f, 1.f, 1.f), 0.000001f)) {
		irr::core::matrix4 scale;
		scale.setScale(Scale);
		relative = relative * scale;
	}
	if (PivotPoint.X != 0.f || PivotPoint.Y != 0.f) {
		irr::core::matrix4 pivot;
		pivot.setTranslation(irr::core::vector3df(-PivotPoint.X, -PivotPoint.Y, 0.f));
		relative = relative * pivot;
	}
	return relative;
}

void BaseNode::updateAbsoluteTransform()
{
	// The parent's absolute transform is used as it stands, so it must be up to date before this
	// is called on a child. The recursion keeps that order by finishing each node before its
	// children.
	const irr::core::matrix4 relative = computeRelativeTransform();
	if (!Parent) {
		AbsoluteTransform = relative;
	} else {
		// composed in 2D: only x, y and the depth offset are carried through
		const irr::core::matrix4& parent = Parent->AbsoluteTransform;
		if (parent == identityMatrix()) {
			AbsoluteTransform = relative;
		} else if (relative == identityMatrix()) {
			AbsoluteTransform = parent;
		} else {
			// Elements 0, 1, 4 and 5 hold the 2D rotation and scale, 12 and 13 the offset. A
			// parent at (100, 0) with scale 2 puts a child at (10, 5) at 2 * 10 + 100 = 120 and 2
			// * 5 = 10. The depth in element 14 is only added, never scaled.
			const float* a = parent.pointer();
			const float* r = relative.pointer();
			float* m = AbsoluteTransform.pointer();
			m[0] = a[0] * r[0] + a[4] * r[1];
			m[1] = a[1] * r[0] + a[5] * r[1];
			m[4] = a[0] * r[4] + a[4] * r[5];
			m[5] = a[1] * r[4] + a[5] * r[5];
			m[12] = a[0] * r[12] + a[4] * r[13] + a[12];
			m[13] = a[1] * r[12] + a[5] * r[13] + a[13];
			m[14] = a[14] + r[14];
		}
	}
	for (const auto& child : Children)
		child->updateAbsoluteTransform();
	TransformDirty = false;
}

void BaseNode::updateAbsoluteTint()
{
	// an entry kept with the old tint may have been decided by its alpha
	dropPlainEntry();
	// Set before the recursion, since each child multiplies its own tint with this value.
	AbsoluteTint = Parent ? modulateColor(Parent->AbsoluteTint, TintColor) : TintColor;
	for (const auto& child : Children)
		child->updateAbsoluteTint();
	TintDirty = false;
}

// --- drawing and hit testing

void BaseNode::refreshAbsolutes()
{
	// Each update also refreshes the subtree and clears the flags there, so a change high in the
	// tree is not worked out again at every child.
	if (TransformDirty)
		updateAbsoluteTransform();
	if (TintDirty)
		updateAbsoluteTint();
}

void BaseNode::growRenderList(RenderList& list)
{
	// Starts at 16 places and then grows by half: 16, 24, 36. Growth in proportion keeps the
	// number of reallocations low for long lists.
	const uint32_t used = list.size();
	list.reallocate(used < 16 ? 16 : used + used / 2);
}

void BaseNode::collectChildRenderables(RenderList& list)
{
	// A large tree does not fit the caches: each child is asked for a few
	// children ahead, its class pointer and its flags, which its collection
	// reads first.
	constexpr size_t PrefetchDistance = 8;
	const size_t count = Children.size();
	const CSmartPointer<BaseNode>* children = Children.data();
	for (size_t i = 0; i < count; ++i) {
		if (i + PrefetchDistance < count) {
			const BaseNode* ahead = children[i + PrefetchDistance].get();
			__builtin_prefetch(ahead);
			__builtin_prefetch(&ahead->Visible);
		}
		BaseNode* child = children[i].get();
		// A kept entry is good only while both flags are clean; otherwise the full collection has
		// to bring the node up to date.
		if (child->PlainEntry && !(child->TransformDirty | child->TintDirty))
			child->addPlainEntry(list);
		else
			child->collectRenderables(list);
	}
}

void BaseNode::addPlainEntry(RenderList& list)
{
	// Asked anew each time, because the property setters write Visible without dropping the kept
	// entry.
	if (!Visible)
		return;
	if (PlainEntryDrawn)
		addRenderEntry(list, PlainEntryOrder);
	if (PlainEntryHasChildren)
		collectChildRenderables(list);
}

void BaseNode::collectRenderables(RenderList& list)
{
	// Nothing below the node is collected either when the preparation declines it.
	if (!prepareRender())
		return;
	// a clipped group draws its children itself, inside its box
	if (ChildrenClipped) {
		if (!Children.empty())
			addRenderEntry(list, 0);
		return;
	}
	collectChildRenderables(list);
}

void BaseNode::render(video::CVideoDevice* device, const irr::core::rectf* /*clip*/)
{
	// Without clipping, collectRenderables has already put the children into the outer list, and
	// drawing them here would repeat them.
	if (!ChildrenClipped)
		return;
	// kept for the next frame: nothing allocated per pass
	RenderList& entries = ClippedEntries;
	// Sets the count to 0 but keeps the memory.
	entries.set_used(0);
	collectChildRenderables(entries);
	if (entries.empty())
		return;
	irr::core::vector3df first(0.f, 0.f, 0.f);
	irr::core::vector3df second(Bounds.X, Bounds.Y, Bounds.Z);
	AbsoluteTransform.transformVect(first);
	AbsoluteTransform.transformVect(second);
	// a rotated or mirrored group has its corners the other way round
	irr::core::rectf clip(first.X, first.Y, second.X, second.Y);
	// A group mirrored in x may give left 100 and right 0; repair swaps them so the box is not
	// inside out.
	clip.repair();
	// what was batched before the group must not be clipped with it
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (batch)
		batch->flush();
	for (uint32_t i = 0; i < entries.size(); ++i)
		entries[i].Node->render(device, &clip);
	// The group's own quads go out here, before later drawing adds to the batch.
	if (batch)
		batch->flush();
}

bool BaseNode::isPointInside(const irr::core::vector3df& point) const
{
	irr::core::matrix4 inverse;
	// A transform without an inverse, such as one with a scale of 0, covers no area, so nothing is
	// inside.
	if (!AbsoluteTransform.getInverse(inverse))
		return false;
	irr::core::vector3df local(point);
	inverse.transformVect(local);
	// The edges do not count: with a width of 100, local x values of 0 and 100 are both outside.
	return local.X > 0.f && local.X < Bounds.X && local.Y > 0.f && local.Y < Bounds.Y;
}

bool BaseNode::hitTest(const irr::core::vector3df& /*point*/) { return false; }

BaseNode* BaseNode::findNodeAt(const irr::core::vector3df& point)
{
	// A node that is hidden or cannot be hit shuts out its whole subtree.
	if (!Visible || !CanBeHit)
		return nullptr;
	// The node is asked before its children and the children in list order; the first hit ends the
	// search. BaseNode's own hitTest is always false, so a plain group is passed through to its
	// children.
	if (hitTest(point))
		return this;
	for (const auto& child : Children) {
		if (BaseNode* found = child->findNodeAt(point))
			return found;
	}
	return nullptr;
}

// --- events

bool BaseNode::onEvent(CEvent* event)
{
	// A handler may remove the node from its parent, and the count below is still touched
	// afterwards.
	CCallHold self(this);
	// the listener's own delivery holds the node once more
	++CallHolds;
	const bool consumed = IEventListener::onEvent(event);
	--CallHolds;
	return consumed;
}

bool BaseNode::sendUp(int mode, CEvent* event)
{
	// The parent's mask alone is checked here; going further up is left to route.
	if (!event || !Parent || !(Parent->getCategoryMask() & event->getCategory()))
		return false;
	return Parent->route(mode, event);
}

// Offers the event to the last child first.
bool BaseNode::sendDown(int mode, CEvent* event) { return sendToChildren(mode, event, false); }

// Offers the event to the children one by one until one consumes it. The snapshot fixes who is
// asked: children added by a handler are not, and those moved away are skipped.
bool BaseNode::sendToChildren(int mode, CEvent* event, bool firstChildFirst)
{
	if (!event || Children.empty())
		return false;
	// the kept snapshot is a member: the node stays until the walk is done
	CCallHold self(this);
	CKeptSnapshot<CCallHold>::CWalk walk(SendSnapshot);
	ChildSnapshot& snapshot = walk.get();
	for (const auto& child : Children)
		snapshot.emplace_back(child.get());
	bool consumed = false;
	const size_t count = snapshot.size();
	for (size_t i = 0; i < count && !consumed; ++i) {
		// With three children and firstChildFirst false, i = 0, 1, 2 picks the children 2, 1, 0.
		BaseNode* child = snapshot[firstChildFirst ? i : count - 1 - i].get();
		if (child->Parent != this)
			continue;
		consumed = (child->getCategoryMask() & event->getCategory()) && child->route(mode, event);
	}
	return consumed;
}

void BaseNode::queueEvent(IEventListener* listener, int mode, CEvent* event)
{
	// An event that has no owner to queue it, or whose category the listener does not take, is
	// dropped without a report. This also covers queueEventToParent on a node without a parent.
	if (!Owner || !listener || !event || !(listener->getCategoryMask() & event->getCategory()))
		return;
	Owner->postEvent(listener, mode, event);
}

void BaseNode::queueEventToParent(int mode, CEvent* event) { queueEvent(Parent, mode, event); }

bool BaseNode::onSceneAttached(CEventSceneAttached*) { return false; }

bool BaseNode::onTemplateCollectionChanged(CEventTemplateCollectionChanged*) { return false; }

bool BaseNode::onEvent36(CEvent*) { return false; }

bool BaseNode::onEvent65(CEvent*) { return false; }

bool BaseNode::onAnimatorFinished(CEventAnimatorFinished*) { return false; }

bool BaseNode::onStateEntered(CEventStateEntered*) { return false; }

bool BaseNode::onChildrenStateDone(CEventSceneChildrenStateEnded*) { return false; }

// --- the scene-file form

void BaseNode::load(io::IXMLReader* reader, CNodeFactory* factory)
{
	if (!reader)
		return;
	CCallHold self(this);
	NodeFile::read(*this, reader, factory);
}

void BaseNode::save(io::IXMLWriter* writer) const { NodeFile::write(*this, writer); }

void BaseNode::readStates(io::IXMLReader* reader) { NodeFile::readStates(*this, reader); }

void BaseNode::writeStates(io::IXMLWriter* writer) const { NodeFile::writeStates(*this, writer); }

// --- the property table, and the scene-file rows that the save and load pair walks

const PropertyTable& BaseNode::classPropertyTable()
{
	// Built once, on first use, and constant from then on; mapProperties hands out row positions
	// that depend on it. The root rows are copied in first and this class's rows follow.
	static const PropertyTable table = [] {
		PropertyTable table;
		// Rows below that go through a setter method do so to mark the transform or tint dirty;
		// the ones that assign the field directly have nothing to mark.
		copyPropertyTable(table, rootPropertyTable());
		table.push_back({"Name", [](BaseNode& node, const IPropertyData* value) { node.Name = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(node.Name); }});
		table.push_back({"Visible",
			[](BaseNode& node, const IPropertyData* value) { node.Visible = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.Visible); }});
		table.push_back({"Position",
			[](BaseNode& node, const IPropertyData* value) { node.setPosition(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Position); }});
		table.push_back({"Rotation",
			[](BaseNode& node, const IPropertyData* value) { node.setRotation(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Rotation); }});
		table.push_back({"Scale",
			[](BaseNode& node, const IPropertyData* value) { node.setScale(propertyToVector3d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.Scale); }});
		// unlike setBounds: stored as given
		table.push_back({"Bounds",
			[](BaseNode& node, const IPropertyData* value) { node.Bounds = propertyToVector3d(value); },
			[](const BaseNode& node) { return makePropertyData(node.Bounds); }});
		table.push_back({"PivotPoint",
			[](BaseNode& node, const IPropertyData* value) { node.setPivotPoint(propertyToVector2d(value)); },
			[](const BaseNode& node) { return makePropertyData(node.PivotPoint); }});
		table.push_back({"TintColor",
			[](BaseNode& node, const IPropertyData* value) { node.setTintColor(propertyToColor(value)); },
			[](const BaseNode& node) { return makePropertyData(node.TintColor); }});
		table.push_back({"CanBeHit",
			[](BaseNode& node, const IPropertyData* value) { node.CanBeHit = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.CanBeHit); }});
		table.push_back({"ChildrenClipped",
			[](BaseNode& node, const IPropertyData* value) { node.ChildrenClipped = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(node.ChildrenClipped); }});
		return table;
	}();
	return table;
}

void BaseNode::setPropertyByName(const std::string& name, const IPropertyData* value)
{
	// The table is that of the node's actual class. An unknown name or a row without a setter is
	// ignored.
	const PropertyTable& table = getPropertyTable();
	const int row = findPropertyRow(table, name);
	if (row >= 0 && table[row].Setter)
		table[row].Setter(*this, value);
}

// These getters compare with a default and give no value when it matches, as PivotPoint shows. The
// defaults must equal what a new node starts with, or a value left out of the file would come back
// as a different one.
KORVIX_PROPERTY_FILE_TABLE_FROM(BaseNode, rootPropertyFileTable<BaseNode>(),
	using irr::core::vector3df;
	table.push_back({"Name",
		[](const BaseNode& node) { return unlessEqual(node.Name, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { node.Name = propertyToNameId(value); }});
	table.push_back({"Position",
		[](const BaseNode& node) { return unlessNear(node.Position, vector3df(0.f, 0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { node.setPosition(propertyToVector3d(value)); }});
	table.push_back({"Rotation",
		[](const BaseNode& node) { return unlessNear(node.Rotation, vector3df(0.f, 0.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { node.setRotation(propertyToVector3d(value)); }});
	table.push_back({"Scale",
		[](const BaseNode& node) { return unlessNear(node.Scale, vector3df(1.f, 1.f, 1.f)); },
		[](BaseNode& node, const IPropertyData* value) { node.setScale(propertyToVector3d(value)); }});
	// clamped on load, unlike the table row
	table.push_back({"Bounds",
		[](const BaseNode& node) { return unlessNear(node.Bounds, vector3df(100.f, 100.f, 0.f)); },
		[](BaseNode& node, const IPropertyData* value) { node.setBounds(propertyToVector3d(value)); }});
	table.push_back({"PivotPoint",
		[](const BaseNode& node) {
			// exactly 0, not within a tolerance
			if (node.PivotPoint.X == 0.f && node.PivotPoint.Y == 0.f)
				return CSmartPointer<IPropertyData>();
			return makePropertyData(node.PivotPoint);
		},
		[](BaseNode& node, const IPropertyData* value) { node.setPivotPoint(propertyToVector2d(value)); }});
	table.push_back({"TintColor",
		[](const BaseNode& node) { return unlessEqual(node.TintColor, irr::video::SColor(0xFFFFFFFFu)); },
		[](BaseNode& node, const IPropertyData* value) { node.setTintColor(propertyToColor(value)); }});
	table.push_back({"Visible", [](const BaseNode& node) { return unlessEqual(node.Visible, true); },
		[](BaseNode& node, const IPropertyData* value) { node.Visible = propertyToBool(value); }});
	table.push_back({"CanBeHit", [](const BaseNode& node) { return unlessEqual(node.CanBeHit, true); },
		[](BaseNode& node, const IPropertyData* value) { node.CanBeHit = propertyToBool(value); }});
	table.push_back({"ChildrenClipped", [](const BaseNode& node) { return unlessEqual(node.ChildrenClipped, false); },
		[](BaseNode& node, const IPropertyData* value) { node.ChildrenClipped = propertyToBool(value); }}))

void BaseNode::saveProperties(CPropertyContainer& container) const
{
	savePropertyRows(getPropertyFileTable(), *this, container);
}

void BaseNode::loadProperties(const CPropertyContainer& container)
{
	// a row's setter may send events (a list selecting its item) that let the node go
	CCallHold self(this);
	loadPropertyRows(getPropertyFileTable(), *this, container);
	// Called after the last row, so it sees all loaded values together.
	onPropertiesLoaded();
}

// --- the state protocol: entering states, the events 69, 71, 73 and 75 that carry their ends upward, and the copy of children and states

namespace {

// Next states entered synchronously inside one ending state's call; a cycle of
// states that end at once (no timer manager) would otherwise never return.
constexpr uint32_t MaxSynchronousNextStates = 64;

} // namespace

State* BaseNode::getState(NameId name) const
{
	// The pointer is borrowed from the map and stays good only while the state is in it; callers
	// that run handlers take a reference.
	auto found = States.find(name);
	return found == States.end() ? nullptr : found->second.get();
}

bool BaseNode::addState(State* state)
{
	// The first state under a name stays; a second one is refused and not attached.
	if (!state || States.count(state->getName()) != 0)
		return false;
	state->attach(this);
	States.emplace(state->getName(), CSmartPointer<State>(state));
	return true;
}

void BaseNode::stopState(NameId name, bool jumpToEnd)
{
	// Held because a handler of the stop may take the state out of the map.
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
	// The map is emptied and both the default and the current state are reset before any state is
	// detached, so nothing here still leads to a state on its way out.
	states.swap(States);
	DefaultState = NameId();
	CurrentState = nullptr;
	// a state kept elsewhere (by a queued event) must not point to this node
	for (auto& entry : states)
		entry.second->attach(nullptr);
}

// Stops the current state and starts the named one. The parameter is the name reported when it
// ends, normally the name itself. If "hover" is missing and the resolver gives "normal", the call
// repeats with "normal" but keeps "hover" as parameter, because a waiting parent counts under the
// name it asked for.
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
		// With no fallback the end is reported at once, so that a parent waiting for its children
		// does not wait for this one.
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
		// CurrentState still points to the state while it stops, so its end passes the test in
		// onStateEnded.
		current->stop(false);
		// Left alone when a handler has meanwhile set another state.
		if (CurrentState == current.get())
			CurrentState = nullptr;
		// a handler of the stop cleared the states: the one found is gone
		found = States.find(name);
		// Comparing the pointer too catches a handler that put a different state under the same
		// name.
		if (found == States.end() || found->second != next.get())
			return;
	}
	// Set before the start: a state that ends inside start is only accepted by onStateEnded if it
	// is the current one.
	CurrentState = next.get();
	next->start(Scene ? Scene->getSceneTimerManager() : nullptr, parameter);
}

void BaseNode::setChildrenState(NameId name, StateResolver resolver)
{
	// Without children the begin and end events are both sent right away, so callers see the same
	// pair as for a full group.
	if (Children.empty()) {
		reportStateDone(name, true);
		return;
	}
	CCallHold self(this);
	sendToSelf(ChildrenStateBeginEvent, this, name);
	// Set before the first child starts, since a child may finish within its setState. With three
	// children the count goes 3, 2, 1, 0, and the last report sends the end event from
	// onChildStateDone.
	setPendingChildCount(name, static_cast<int32_t>(Children.size()));
	const CChildWalk snapshot(Children);
	for (const auto& child : snapshot) {
		if (child->Parent == this)
			child->setState(name, resolver, NameId());
	}
}

void BaseNode::reportStateDone(NameId name, bool toSelf)
{
	CCallHold self(this);
	if (toSelf) {
		sendToSelf(ChildrenStateBeginEvent, this, name);
		sendToSelf(ChildrenStateEndedEvent, this, name);
	} else {
		// The missing report goes first; the done report after it is the one that lowers the
		// parent's count.
		sendToParent<CEventSceneStateMissing>(this, name);
		sendToParent<CEventNodeStateDone>(this, name);
	}
}

bool BaseNode::onStateEnded(CEventStateLeft* event)
{
	// The end of a state that has already been replaced must not start a successor.
	if (!event->getState() || event->getState() != CurrentState)
		return false;
	// Read before anything is sent, as handlers may clear CurrentState.
	const NameId next = CurrentState->getNextState();
	CCallHold self(this);
	// the ended state keeps the event; the event being handled holds the state
	const bool consumed = sendToParent(event->getState()->getNodeStateDoneEvent(), this, event->getParameter());
	// a parent's handler may have let the node go: only calls under way hold it
	const bool heldElsewhere = getReferenceCount() > static_cast<int>(CallHolds);
	// During delivery, two holds from onEvent and one from here make CallHolds 3. If the parent's
	// list still has the node, the reference count is at least 4 and the next state may follow; at
	// 3 nobody but these calls keeps it. An interrupted state or a consumed event also ends the
	// chain.
	if (!heldElsewhere || consumed || event->isInterrupted() || next.isEmpty())
		return false;
	if (NextStateDepth >= MaxSynchronousNextStates) {
		getLogger()->log(("Node '" + Name.toString() + "': state '" + next.toString() +
							 "' not entered, too many states ended at once in a row").c_str(),
			ELL_WARNING);
		return false;
	}
	// Lowered again when the call returns, so only states that end inside one another add up;
	// those ended later by a timer begin from 0.
	++NextStateDepth;
	setState(next, nullptr, NameId());
	--NextStateDepth;
	return false;
}

bool BaseNode::onChildStateDone(CEventNodeStateDone* event)
{
	BaseNode* child = event->getNode();
	// Reports that travel up from deeper nodes, or from a child moved away, do not count.
	if (!child || child->Parent != this)
		return false;
	SPendingChildren* pending = findPendingChildren(event->getStateName());
	if (!pending)
		return false;
	if (--pending->Count > 0)
		return false;
	// The entry goes before the event is sent, so a handler can start the same state on the
	// children again with a fresh count. The pending pointer must not be used after this.
	setPendingChildCount(event->getStateName(), 0);
	CCallHold self(this);
	auto ended = ChildrenStateEndedEvent.make(this, event->getStateName());
	// Offered to this node first and passed to the parent only when not consumed here.
	if (!onEvent(ended.get()))
		sendUp(ERM_SELF, ended.get());
	return false;
}

BaseNode::SPendingChildren* BaseNode::findPendingChildren(NameId name)
{
	// The pointer returned points into the vector and lasts only until an entry is added or
	// removed.
	for (auto& pending : PendingChildren) {
		if (pending.State == name)
			return &pending;
	}
	return nullptr;
}

void BaseNode::setPendingChildCount(NameId name, int32_t count)
{
	SPendingChildren* pending = findPendingChildren(name);
	if (count > 0) {
		// A state started again before all children were done begins with the new count.
		if (pending)
			pending->Count = count;
		else
			PendingChildren.push_back({name, count});
		return;
	}
	// none waited for: the place goes, its room stays
	if (!pending)
		return;
	*pending = PendingChildren.back();
	// The last entry has taken the freed place, so removing a from a, b, c leaves c, b; lookups go
	// by name and do not depend on the order.
	PendingChildren.pop_back();
}

void BaseNode::copyChildrenAndStates(const BaseNode* source)
{
	if (!source)
		return;
	CCallHold self(this);
	// copying a node into its own subtree must not copy the copies again
	const CChildWalk children(source->Children);
	std::vector<CSmartPointer<State>> states;
	for (const auto& entry : source->States)
		states.push_back(entry.second);
	// Read now, because the cloning below can run handlers that change the source.
	const NameId defaultState = source->DefaultState;

	for (const auto& child : children) {
		// The clone adds itself to this node, so the returned pointer needs no release.
		if (!child->Internal)
			child->clone(this, Owner);
	}
	for (const auto& state : states) {
		// The clone's reference belongs to this scope, and addState takes its own. A copy whose
		// name is already present is refused and released here.
		auto copy = CSmartPointer<State>::adopt(state->clone(this, Owner));
		if (copy)
			addState(copy.get());
	}
	// Set only after the states are in the map, or setState would not find it and would report it
	// missing.
	DefaultState = defaultState;
	if (!DefaultState.isEmpty())
		setState(DefaultState, nullptr, NameId());
}

} // namespace korvix
