#include "engine/scene/BaseNode.h"

#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include "engine/core/CLogger.h"
#include "engine/core/MathHelpers.h"
#include "engine/scene/INodeOwner.h"
#include "engine/scene/State.h"

#include <algorithm>

namespace korvix {

KORVIX_EVENT_MAP(BaseNode, IEventListener,
	map.on(CEventSceneAttached::TypeId, &BaseNode::onSceneAttached);
	map.on(CEventTemplateCollectionChanged::TypeId, &BaseNode::onTemplateCollectionChanged);
	map.on(36, &BaseNode::onEvent36);
	map.on(65, &BaseNode::onEvent65);
	map.on(CEventAnimatorFinished::TypeId, &BaseNode::onAnimatorFinished);
	map.on(CEventStateEntered::TypeId, &BaseNode::onStateEntered);
	map.on(CEventStateLeft::TypeId, &BaseNode::onStateEnded);
	map.on(CEventNodeStateDone::TypeId, &BaseNode::onChildStateDone);
	map.on(CEventSceneChildrenStateEnded::TypeId, &BaseNode::onChildrenStateDone))

BaseNode::BaseNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : CContent(id), Owner(owner)
{
	CategoryMask |= EEC_DEVICE | EEC_FLOW | EEC_SCENE | EEC_GAME;
	if (parent)
		parent->addChild(this);
}

BaseNode::~BaseNode()
{
	removeAllChildren();
	removeAllStates();
	UserData = nullptr;
}

BaseNode::CCallHold::CCallHold(BaseNode* node) : Node(node)
{
	Node->grab();
	++Node->CallHolds;
}

BaseNode::CCallHold::~CCallHold()
{
	if (!Node)
		return;
	--Node->CallHolds;
	Node->drop();
}

BaseNode::ChildSnapshot BaseNode::snapshotOf(const ChildList& children)
{
	ChildSnapshot snapshot;
	snapshot.reserve(children.size());
	for (const auto& child : children)
		snapshot.emplace_back(child.get());
	return snapshot;
}

CContent* BaseNode::clone() { return clone(nullptr, nullptr); }

BaseNode* BaseNode::createOfSameClass(const ContentId& id, BaseNode* parent, INodeOwner* owner) const
{
	return new BaseNode(id, parent, owner);
}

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
	copyChildrenAndStates(source);
}

// --- tree

bool BaseNode::isAncestorOrSelf(const BaseNode* node) const
{
	for (const BaseNode* walk = this; walk; walk = walk->Parent) {
		if (walk == node)
			return true;
	}
	return false;
}

bool BaseNode::adoptChild(BaseNode* child, CSmartPointer<BaseNode>& reference)
{
	if (!child || child == this)
		return false;
	if (isAncestorOrSelf(child)) {
		getLogger()->log("Node not added: a node cannot become a child of its own subtree", ELL_ERROR);
		return false;
	}
	reference = child;
	if (child->Parent)
		child->Parent->removeChild(child);
	child->Parent = this;
	// its absolute transform and tint were those under the old parent
	child->TransformDirty = true;
	child->TintDirty = true;
	return true;
}

void BaseNode::addChild(BaseNode* child)
{
	CSmartPointer<BaseNode> reference;
	if (!adoptChild(child, reference))
		return;
	(child->Internal ? InternalChildren : Children).push_back(std::move(reference));
	child->setOwner(Owner, Scene);
}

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
	children.swap(Children);
	internalChildren.swap(InternalChildren);
	for (ChildList* list : {&children, &internalChildren}) {
		for (auto& child : *list)
			detach(child.get());
	}
}

void BaseNode::setParent(BaseNode* newParent)
{
	CCallHold self(this);
	if (Parent)
		Parent->removeChild(this);
	if (newParent)
		newParent->addChild(this);
}

BaseNode* BaseNode::findChild(NameId name, int32_t depth) const
{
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
	if (!(scene && !DefaultState.isEmpty()) && Children.empty())
		return;
	CCallHold self(this);
	if (scene && !DefaultState.isEmpty())
		setState(DefaultState, nullptr, NameId());
	const ChildSnapshot snapshot = snapshotOf(Children);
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
	AbsoluteTint = Parent ? modulateColor(Parent->AbsoluteTint, TintColor) : TintColor;
	for (const auto& child : Children)
		child->updateAbsoluteTint();
	TintDirty = false;
}

// --- drawing and hit testing

void BaseNode::collectRenderables(RenderList& list)
{
	if (!Visible)
		return;
	if (TransformDirty)
		updateAbsoluteTransform();
	if (TintDirty)
		updateAbsoluteTint();
	if (ChildrenClipped) {
		if (!Children.empty())
			list.push_back({this, AbsoluteTransform[14], 0});
		return;
	}
	for (const auto& child : Children)
		child->collectRenderables(list);
}

void BaseNode::render(video::CVideoDevice* device, const irr::core::rectf* /*clip*/)
{
	if (!ChildrenClipped)
		return;
	// kept for the next frame: nothing allocated per pass
	RenderList& entries = ClippedEntries;
	entries.set_used(0);
	for (const auto& child : Children)
		child->collectRenderables(entries);
	if (entries.empty())
		return;
	irr::core::vector3df first(0.f, 0.f, 0.f);
	irr::core::vector3df second(Bounds.X, Bounds.Y, Bounds.Z);
	AbsoluteTransform.transformVect(first);
	AbsoluteTransform.transformVect(second);
	// a rotated or mirrored group has its corners the other way round
	irr::core::rectf clip(first.X, first.Y, second.X, second.Y);
	clip.repair();
	// what was batched before the group must not be clipped with it
	video::CQuadBatch* batch = device ? device->getQuadBatch() : nullptr;
	if (batch)
		batch->flush();
	for (uint32_t i = 0; i < entries.size(); ++i)
		entries[i].Node->render(device, &clip);
	if (batch)
		batch->flush();
}

bool BaseNode::isPointInside(const irr::core::vector3df& point) const
{
	irr::core::matrix4 inverse;
	if (!AbsoluteTransform.getInverse(inverse))
		return false;
	irr::core::vector3df local(point);
	inverse.transformVect(local);
	return local.X > 0.f && local.X < Bounds.X && local.Y > 0.f && local.Y < Bounds.Y;
}

bool BaseNode::hitTest(const irr::core::vector3df& /*point*/) { return false; }

BaseNode* BaseNode::findNodeAt(const irr::core::vector3df& point)
{
	if (!Visible || !CanBeHit)
		return nullptr;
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
	CCallHold self(this);
	// the listener's own delivery holds the node once more
	++CallHolds;
	const bool consumed = IEventListener::onEvent(event);
	--CallHolds;
	return consumed;
}

bool BaseNode::sendUp(int mode, CEvent* event)
{
	if (!event || !Parent || !(Parent->getCategoryMask() & event->getCategory()))
		return false;
	return Parent->route(mode, event);
}

bool BaseNode::sendDown(int mode, CEvent* event)
{
	if (!event || Children.empty())
		return false;
	const ChildSnapshot snapshot = snapshotOf(Children);
	for (auto child = snapshot.rbegin(); child != snapshot.rend(); ++child) {
		// a child that a handler removed meanwhile is not asked
		if ((*child)->Parent != this)
			continue;
		if (((*child)->getCategoryMask() & event->getCategory()) && (*child)->route(mode, event))
			return true;
	}
	return false;
}

void BaseNode::queueEvent(IEventListener* listener, int mode, CEvent* event)
{
	if (!Owner || !listener || !event || !(listener->getCategoryMask() & event->getCategory()))
		return;
	Owner->postEvent(listener, mode, event);
}

void BaseNode::queueEventToParent(int mode, CEvent* event) { queueEvent(Parent, mode, event); }

bool BaseNode::sendToSelf(CEvent* event)
{
	const bool consumed = onEvent(event);
	event->drop();
	return consumed;
}

bool BaseNode::sendToParent(CEvent* event)
{
	const bool consumed = sendUp(ERM_SELF, event);
	event->drop();
	return consumed;
}

bool BaseNode::onSceneAttached(CEventSceneAttached*) { return false; }

bool BaseNode::onTemplateCollectionChanged(CEventTemplateCollectionChanged*) { return false; }

bool BaseNode::onEvent36(CEvent*) { return false; }

bool BaseNode::onEvent65(CEvent*) { return false; }

bool BaseNode::onAnimatorFinished(CEventAnimatorFinished*) { return false; }

bool BaseNode::onStateEntered(CEventStateEntered*) { return false; }

bool BaseNode::onChildrenStateDone(CEventSceneChildrenStateEnded*) { return false; }

} // namespace korvix
