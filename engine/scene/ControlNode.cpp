/*
 * Turns mouse, keyboard and control events into hover, press, focus and click flags, and plays a
 * named visual state on the children and the template for the changes. setHovered, setPressed and
 * setFocused return early when nothing changes and store the flag before they send events, so a
 * call that comes back with the same value stops at once. A click has two stages: click() plays
 * "Press", and onChildrenStateDone sends the activate event when that state has ended. The
 * template lives under TemplateRoot, an internal node outside the normal children, so drawing,
 * transforms, tint and states are forwarded to it explicitly.
 */
#include "engine/scene/ControlNode.h"

#include "engine/core/CScopedEvent.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"

#include <map>

namespace korvix {

// Scene attachment, template changes and finished child states are not mapped here, because their
// handlers override virtual methods of BaseNode.
KORVIX_EVENT_MAP(ControlNode, BaseNode,
	map.on(CEventControlHover::TypeId, &ControlNode::onHover);
	map.on(CEventControlUnhover::TypeId, &ControlNode::onUnhover);
	map.on(CEventControlFocus::TypeId, &ControlNode::onFocus);
	map.on(CEventControlUnfocus::TypeId, &ControlNode::onUnfocus);
	map.on(CEventControlPress::TypeId, &ControlNode::onPress);
	map.on(CEventControlRelease::TypeId, &ControlNode::onRelease);
	map.on(CEventControlActivate::TypeId, &ControlNode::onActivate);
	map.on(CEventSystemMouseMove::TypeId, &ControlNode::onMouseMove);
	map.on(CEventSystemMouseLeftDown::TypeId, &ControlNode::onMouseDown);
	map.on(CEventSystemMouseLeftUp::TypeId, &ControlNode::onMouseUp);
	map.on(CEventSystemKeyDown::TypeId, &ControlNode::onKeyDown);
	map.on(CEventSystemKeyUp::TypeId, &ControlNode::onKeyUp))

namespace {

// The cast is unchecked, so a row of the tables below may only be run on a node that is a
// ControlNode.
ControlNode& asControl(BaseNode& node) { return static_cast<ControlNode&>(node); }
const ControlNode& asControl(const BaseNode& node) { return static_cast<const ControlNode&>(node); }


} // namespace

const PropertyTable& ControlNode::classPropertyTable()
{
	// Built once, on the first call, and const afterwards, so references and row numbers taken
	// from it stay good. BaseNode's rows are copied in first and the control's own follow them.
	static const PropertyTable table = [] {
		PropertyTable table;
		copyPropertyTable(table, BaseNode::classPropertyTable());
		// The file table below knows the same field as "DefaultFocusObjectName".
		table.push_back({"DefaultFocusObject",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).DefaultFocusObject = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).DefaultFocusObject); }});
		table.push_back({"NavLeftObjectName",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).NavLeft = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).NavLeft); }});
		table.push_back({"NavRightObjectName",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).NavRight = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).NavRight); }});
		table.push_back({"NavDownObjectName",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).NavDown = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).NavDown); }});
		table.push_back({"NavUpObjectName",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).NavUp = propertyToNameId(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).NavUp); }});
		// Goes through setTemplateNameId and not straight to the field, so that a new name also
		// replaces the look at once.
		table.push_back({"TemplateName",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).setTemplateNameId(propertyToNameId(value)); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).TemplateName); }});
		table.push_back({"WantFocus",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).WantFocus = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).WantFocus); }});
		// Goes through setEnabled so that the visual state follows the flag; a plain store would
		// leave the old look standing.
		table.push_back({"Enabled",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).setEnabled(propertyToBool(value)); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).Enabled); }});
		table.push_back({"HoverTrack",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).HoverTrack = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).HoverTrack); }});
		table.push_back({"IsFocusOnHover",
			[](BaseNode& node, const IPropertyData* value) { asControl(node).FocusOnHover = propertyToBool(value); },
			[](const BaseNode& node) { return makePropertyData(asControl(node).FocusOnHover); }});
		return table;
	}();
	return table;
}

// These rows hold the getter before the setter, the reverse of the table above. The value given to
// unlessEqual is the one a new control starts with, so a default changed in the class must be
// changed here as well.
KORVIX_PROPERTY_FILE_TABLE(ControlNode, BaseNode,
	table.push_back({"DefaultFocusObjectName",
		[](const BaseNode& node) { return unlessEqual(asControl(node).DefaultFocusObject, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).DefaultFocusObject = propertyToNameId(value); }});
	table.push_back({"NavLeftObjectName", [](const BaseNode& node) { return unlessEqual(asControl(node).NavLeft, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).NavLeft = propertyToNameId(value); }});
	table.push_back({"NavRightObjectName",
		[](const BaseNode& node) { return unlessEqual(asControl(node).NavRight, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).NavRight = propertyToNameId(value); }});
	table.push_back({"NavDownObjectName", [](const BaseNode& node) { return unlessEqual(asControl(node).NavDown, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).NavDown = propertyToNameId(value); }});
	table.push_back({"NavUpObjectName", [](const BaseNode& node) { return unlessEqual(asControl(node).NavUp, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).NavUp = propertyToNameId(value); }});
	// applied once the other settings are in place
	table.push_back({"TemplateName", [](const BaseNode& node) { return unlessEqual(asControl(node).TemplateName, NameId()); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).setTemplateNameId(propertyToNameId(value)); },
		true});
	table.push_back({"Enabled", [](const BaseNode& node) { return unlessEqual(asControl(node).Enabled, true); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).setEnabled(propertyToBool(value)); }});
	table.push_back({"WantFocus", [](const BaseNode& node) { return unlessEqual(asControl(node).WantFocus, true); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).WantFocus = propertyToBool(value); }});
	// written at its default too
	table.push_back({"IsFocusOnHover", [](const BaseNode& node) { return makePropertyData(asControl(node).FocusOnHover); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).FocusOnHover = propertyToBool(value); }});
	table.push_back({"HoverTrack", [](const BaseNode& node) { return unlessEqual(asControl(node).HoverTrack, true); },
		[](BaseNode& node, const IPropertyData* value) { asControl(node).HoverTrack = propertyToBool(value); }}))

bool isAncestorOf(const BaseNode* a, const BaseNode* b)
{
	if (!a || !b)
		return false;
	for (const BaseNode* walk = b->getParent(); walk; walk = walk->getParent()) {
		if (walk == a)
			return true;
	}
	return false;
}

ControlNode::ControlNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	// The keyboard bit is missing on purpose: setFocused adds it while the control has the focus
	// and takes it away afterwards.
	CategoryMask |= EEC_MOUSE | EEC_SCENE;
	// joined only now, so that the parent sees a whole control
	if (parent)
		parent->addChild(this);
}

ControlNode::~ControlNode()
{
	TemplateRoot = nullptr;
}

// Each call gives one step of the chain, and the empty name ends it. "FocusDisable" leads to
// "NormalDisable", then "Normal", then empty; "FocusHover" leads to "NormalHover", which has no
// entry and so ends there. A new entry must not close a circle, or a caller that follows the chain
// never reaches the empty name.
NameId ControlNode::visualStateFallback(NameId missing)
{
	static const std::map<NameId, NameId> fallbacks = {
		{NameId("Focus"), NameId("Normal")},
		{NameId("KillFocus"), NameId("Normal")},
		{NameId("NormalDisable"), NameId("Normal")},
		{NameId("FocusDisable"), NameId("NormalDisable")},
		{NameId("Pressed"), NameId("Focus")},
		{NameId("KillPressed"), NameId("Focus")},
		{NameId("Press"), NameId("Focus")},
		{NameId("NormalKillHover"), NameId("Normal")},
		{NameId("FocusHover"), NameId("NormalHover")},
		{NameId("FocusKillHover"), NameId("Focus")},
	};
	auto found = fallbacks.find(missing);
	return found == fallbacks.end() ? NameId() : found->second;
}

namespace {

// Searches downwards and compares addresses only; node itself is never dereferenced. That is why
// it can be asked about a pointer whose object may be gone, which isAncestorOf cannot, as it reads
// the parent of the node it is given. The root itself does not count as a match.
bool isInSubtree(const BaseNode* root, const BaseNode* node)
{
	for (uint32_t i = 0; i < root->getChildCount(); ++i) {
		const BaseNode* child = root->getChild(i);
		if (child == node || isInSubtree(child, node))
			return true;
	}
	return false;
}

} // namespace

ControlNode* ControlNode::getFocusedDescendant() const
{
	// The subtree is searched anew on every call, so the cost grows with its size.
	return FocusedDescendant && isInSubtree(this, FocusedDescendant) ? FocusedDescendant : nullptr;
}

void ControlNode::showVisualState(const char* name)
{
	setChildrenState(NameId(name), &ControlNode::visualStateFallback);
}

// --- template

void ControlNode::setTemplateNameId(NameId name)
{
	// The name is kept even when applyTemplate can do nothing yet for want of a manager;
	// onSceneAttached then applies it later.
	TemplateName = name;
	applyTemplate();
}

ControlNode* ControlNode::ensureTemplateRoot()
{
	if (!TemplateRoot) {
		// internal before it joins, so that it stays out of the children
		auto root = CSmartPointer<ControlNode>::adopt(
			new ControlNode(ContentId(getContentId().getOwner(), "TemplateRoot"), nullptr, getOwner()));
		root->setInternal(true);
		// Stored before addChild, so that a call which comes back here while the root is joining
		// finds it and makes no second one.
		TemplateRoot = root;
		addChild(root.get());
	}
	return TemplateRoot.get();
}

void ControlNode::applyTemplate()
{
	auto* manager = dynamic_cast<SceneManager*>(getOwner());
	if (!manager)
		return;
	// the events sent into the template may release this control
	CSmartPointer<BaseNode> self(this);
	if (TemplateCollectionNode* collection = manager->getTemplateCollection()) {
		// Held by a pointer of its own, because a handler could replace TemplateRoot, as copyFrom
		// does, while root is still in use below.
		CSmartPointer<ControlNode> root(ensureTemplateRoot());
		collection->applyTemplate(TemplateName, root.get());
		// The qualified calls bypass the overrides in this class, so they do not forward to a
		// template root that this root may itself own.
		root->BaseNode::updateAbsoluteTransform();
		root->BaseNode::updateAbsoluteTint();
		// Controls below the root answer this event in onTemplateCollectionChanged by applying
		// their own templates, which is how nested templates get filled.
		CScopedEvent<CEventTemplateCollectionChanged> changed(collection);
		root->sendDown(ERM_SELF_THEN_DOWN, changed.get());
	}
	// Comes last, so that the parts are looked up in the tree as the template and its events have
	// left it. It also runs when the manager has no collection.
	bindTemplateParts();
}

bool ControlNode::onSceneAttached(CEventSceneAttached*)
{
	applyTemplate();
	return false;
}

bool ControlNode::onTemplateCollectionChanged(CEventTemplateCollectionChanged*)
{
	// The changed collection may hold something else under the same name, so the look is copied
	// again although TemplateName is unchanged.
	applyTemplate();
	return false;
}

bool ControlNode::onEvent36(CEvent*)
{
	applyTemplate();
	return false;
}

// --- drawing, hit testing, transforms

void ControlNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	// The internal root is not among the children collected next, so it has to be added here; its
	// entries go into the list ahead of theirs.
	if (TemplateRoot)
		TemplateRoot->collectRenderables(list);
	collectChildRenderables(list);
}

bool ControlNode::hitTest(const irr::core::vector3df& point)
{
	// The control has no shape of its own: it is hit only where a node of its template is, and
	// without a template this is false.
	return isVisible() && TemplateRoot && TemplateRoot->findNodeAt(point) != nullptr;
}

void ControlNode::updateAbsoluteTransform()
{
	BaseNode::updateAbsoluteTransform();
	// Must follow the base call, since the root's absolute transform builds on the control's,
	// which is only now up to date.
	if (TemplateRoot)
		TemplateRoot->updateAbsoluteTransform();
}

void ControlNode::updateAbsoluteTint()
{
	BaseNode::updateAbsoluteTint();
	if (TemplateRoot)
		TemplateRoot->updateAbsoluteTint();
}

void ControlNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	BaseNode::copyFrom(source, owner);
	const ControlNode* control = nodeCast<ControlNode>(const_cast<BaseNode*>(source));
	if (!control || control == this)
		return;
	// Only settings are copied. Hover, focus, press and a pending click describe what is happening
	// to this control and stay as they are.
	Enabled = control->Enabled;
	WantFocus = control->WantFocus;
	HoverTrack = control->HoverTrack;
	FocusOnHover = control->FocusOnHover;
	DefaultFocusObject = control->DefaultFocusObject;
	NavLeft = control->NavLeft;
	NavRight = control->NavRight;
	NavDown = control->NavDown;
	NavUp = control->NavUp;
	// Stored directly, without setTemplateNameId: the look is copied from the source's template
	// root below, not fetched from the collection.
	TemplateName = control->TemplateName;
	if (TemplateRoot) {
		// The local pointer keeps the old root alive through removeChild, while TemplateRoot is
		// already null for anything the removal calls. If the source has no template root, this
		// control ends up without one too.
		CSmartPointer<ControlNode> old = TemplateRoot;
		TemplateRoot = nullptr;
		removeChild(old.get());
	}
	if (control->TemplateRoot)
		ensureTemplateRoot()->copyChildrenAndStates(control->TemplateRoot.get());
}

// --- states

void ControlNode::setChildrenState(NameId name, StateResolver resolver)
{
	// The template counts as one more child, but only if it has something in it that can enter the
	// state.
	const bool templateHasChildren = TemplateRoot && TemplateRoot->getChildCount() != 0;
	// With nobody to wait for, the state is reported as done at once; otherwise a caller waiting
	// for its end would wait forever.
	if (getChildCount() == 0 && !templateHasChildren) {
		reportStateDone(name, true);
		return;
	}
	CSmartPointer<BaseNode> self(this);
	sendToSelf<CEventSceneChildrenStateBegin>(this, name);
	// Set before any child starts, because a child may finish inside its setState call. Three
	// children and a filled template give 4.
	setPendingChildCount(name, static_cast<int32_t>(getChildCount()) + (templateHasChildren ? 1 : 0));
	if (templateHasChildren) {
		// The state goes to the root's children, not to the root itself. Their common end comes
		// back through onChildrenStateDone and settles the root's one place in the count.
		CSmartPointer<ControlNode> root = TemplateRoot;
		root->BaseNode::setChildrenState(name, resolver);
	}
	// A counted copy of the list, since entering a state can run handlers that add or remove
	// children. The parent check below then skips those that have left meanwhile.
	std::vector<CSmartPointer<BaseNode>> children;
	for (uint32_t i = 0; i < getChildCount(); ++i)
		children.emplace_back(getChild(i));
	for (const auto& child : children) {
		if (child->getParent() == this)
			child->setState(name, resolver, NameId());
	}
}

bool ControlNode::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	// The end of the template's states is turned into the event an ordinary child sends when its
	// state is done, so the root is counted like any other child.
	if (TemplateRoot && event->getNode() == TemplateRoot.get()) {
		sendToSelf<CEventNodeStateDone>(TemplateRoot.get(), event->getStateName());
		return true;
	}
	// Second stage of a click. The check of ClickPending keeps a "Press" state started in another
	// way from activating the control.
	if (event->getNode() == this && event->getStateName() == NameId("Press") && ClickPending) {
		CSmartPointer<BaseNode> self(this);
		// Cleared before the activate event goes out, so a handler of that event can already start
		// the next click.
		ClickPending = false;
		refreshHoverState();
		CScopedEvent<CEventControlActivate> activate(this);
		// The control's own handler is asked first and the event goes up only if it declines.
		// onActivate below returns true, so a subclass that wants the ancestors to see the event
		// must return false.
		if (!onEvent(activate.get()))
			BaseNode::sendUp(ERM_SELF_THEN_UP, activate.get());
		return true;
	}
	return false;
}

bool ControlNode::sendDown(int mode, CEvent* event)
{
	// Only input is stopped; focus, hover and template events still reach the children of a
	// disabled control.
	if (!Enabled && event && event->isKindOf(CEventSystemInput::TypeId))
		return false;
	return BaseNode::sendDown(mode, event);
}

// --- hover

bool ControlNode::onMouseMove(CEventSystemMouseMove* event)
{
	// Without tracking, mouse moves leave the flag alone, and hover changes only through the
	// control events or a direct setHovered.
	if (!HoverTrack)
		return false;
	const irr::core::vector3df point(static_cast<float>(event->getX()), static_cast<float>(event->getY()), 0.f);
	const bool inside = findNodeAt(point) != nullptr;
	setHovered(inside);
	return inside;
}

void ControlNode::setHovered(bool hovered)
{
	if (Hovered == hovered)
		return;
	CSmartPointer<BaseNode> self(this);
	Hovered = hovered;
	// Entering is announced upwards at once, so that ancestors can become hovered and clear the
	// other children. Leaving is only queued as a notice, which is delivered after the update.
	if (hovered) {
		CScopedEvent<CEventControlHover> hover(static_cast<BaseNode*>(nullptr), this);
		BaseNode::sendUp(ERM_SELF_THEN_UP, hover.get());
		queueToSelf<CEventControlHovered>(static_cast<BaseNode*>(nullptr), this);
		// Must come before onHoverChanged: if the focus is accepted, Focused is already true there
		// and "FocusHover" is shown instead of "NormalHover".
		if (FocusOnHover)
			setFocused(true);
	} else {
		queueToSelf<CEventControlUnhovered>(this, static_cast<BaseNode*>(nullptr));
	}
	onHoverChanged();
}

bool ControlNode::onHover(CEventControlHover* event)
{
	BaseNode* hovered = event->getSecond();
	if (hovered == this) {
		setHovered(true);
	} else if (isAncestorOf(this, hovered)) {
		setHovered(true);
		// Clears the hover of the other children. When the pointer goes from one button to the
		// next, the second button's event arrives here, the first is told to let go, and the
		// second keeps its hover because the event names it.
		CScopedEvent<CEventControlUnhover> unhover(static_cast<BaseNode*>(nullptr), hovered);
		sendDown(ERM_SELF, unhover.get());
	}
	return true;
}

bool ControlNode::onUnhover(CEventControlUnhover* event)
{
	// The second node is the one that keeps the state, the first the one that must lose it, and a
	// null first addresses everyone but the second. So (null, this) is ignored, (null, other) and
	// (this, null) clear the flag, and an event whose first is another control changes nothing.
	// onRelease and onUnfocus use the same test.
	if (event->getSecond() != this && (!event->getFirst() || event->getFirst() == this))
		setHovered(false);
	return false;
}

// --- press and click

bool ControlNode::onMouseDown(CEventSystemMouseLeftDown* event)
{
	const irr::core::vector3df point(static_cast<float>(event->getX()), static_cast<float>(event->getY()), 0.f);
	if (!Enabled || !findNodeAt(point))
		return false;
	CSmartPointer<BaseNode> self(this);
	// Pressed is set before the focus is taken, because refreshFocusState leaves the look alone
	// while Pressed is true; the other way round a focus state would be started first. While an
	// earlier click still plays "Press", no new press begins.
	if (!ClickPending)
		setPressed(true);
	setFocused(true);
	return true;
}

bool ControlNode::onMouseUp(CEventSystemMouseLeftUp* event)
{
	const irr::core::vector3df point(static_cast<float>(event->getX()), static_cast<float>(event->getY()), 0.f);
	// Letting go outside the control, or after it was disabled, drops the press without a click. A
	// release inside counts only if the press began here too.
	if (!Enabled || !findNodeAt(point))
		setPressed(false);
	else if (Pressed)
		click();
	// Not claimed even after a click, since another control may still hold a press that it has to
	// end.
	return false;
}

void ControlNode::setPressed(bool pressed)
{
	if (Pressed == pressed)
		return;
	Pressed = pressed;
	if (pressed)
		queueToSelf<CEventControlPressed>(static_cast<BaseNode*>(nullptr), this);
	else
		queueToSelf<CEventControlReleased>(this, static_cast<BaseNode*>(nullptr));
	onPressedChanged();
}

bool ControlNode::onPress(CEventControlPress* event)
{
	// A press that names a descendant is not taken over, unlike hover and focus, which spread to
	// the ancestors.
	if (event->getSecond() == this)
		setPressed(true);
	return true;
}

bool ControlNode::onRelease(CEventControlRelease* event)
{
	if (event->getSecond() != this && (!event->getFirst() || event->getFirst() == this))
		setPressed(false);
	return false;
}

bool ControlNode::click()
{
	if (ClickPending)
		return false;
	CSmartPointer<BaseNode> self(this);
	// Set before playPressState, because the state may end within that call and
	// onChildrenStateDone knows the click only by this flag.
	ClickPending = true;
	// Written directly and not through setPressed, so a click queues no released event and does
	// not call onPressedChanged.
	Pressed = false;
	// The clicked notice is queued as the click starts; the activate event waits for the end of
	// "Press".
	queueToSelf<CEventControlClicked>(this);
	playPressState();
	return true;
}

bool ControlNode::onActivate(CEventControlActivate*)
{
	queueToSelf<CEventControlActivated>(this);
	return true;
}

// --- focus

void ControlNode::setFocused(bool focused)
{
	// WantFocus only blocks gaining the focus; a control that has it can lose it whatever the flag
	// says.
	if (Focused == focused || (focused && !WantFocus))
		return;
	CSmartPointer<BaseNode> self(this);
	Focused = focused;
	if (focused) {
		CategoryMask |= EEC_KEYBOARD;
		CScopedEvent<CEventControlFocus> focus(static_cast<BaseNode*>(nullptr), this);
		BaseNode::sendUp(ERM_SELF_THEN_UP, focus.get());
		queueToSelf<CEventControlFocused>(static_cast<BaseNode*>(nullptr), this);
		// When the focus came from a direct child, onFocus has already remembered that child, and
		// the default object must not take the focus from it.
		ControlNode* descendant = getFocusedDescendant();
		if (!descendant || descendant->getParent() != this)
			focusDefaultObject();
	} else {
		CategoryMask &= ~static_cast<uint32_t>(EEC_KEYBOARD);
		queueToSelf<CEventControlUnfocused>(this, static_cast<BaseNode*>(nullptr));
	}
	refreshFocusState();
}

bool ControlNode::onFocus(CEventControlFocus* event)
{
	BaseNode* focused = event->getSecond();
	// An event without a second node is a plain order to take the focus, as focusDefaultObject
	// sends it.
	if (!focused || focused == this) {
		setFocused(true);
	} else if (isAncestorOf(this, focused)) {
		CSmartPointer<BaseNode> self(this);
		// Remembered before setFocused, which looks at it to decide whether to focus the default
		// object. It becomes null if the focused node is not a control.
		FocusedDescendant = nodeCast<ControlNode>(focused);
		setFocused(true);
		CScopedEvent<CEventControlUnfocus> unfocus(static_cast<BaseNode*>(nullptr), focused);
		sendDown(ERM_SELF, unfocus.get());
	}
	return true;
}

bool ControlNode::onUnfocus(CEventControlUnfocus* event)
{
	if (event->getSecond() != this && (!event->getFirst() || event->getFirst() == this))
		setFocused(false);
	return false;
}

void ControlNode::focusDefaultObject()
{
	CSmartPointer<BaseNode> self(this);
	// Made without nodes, so that onFocus in the receiver reads it as an order to take the focus
	// itself.
	CScopedEvent<CEventControlFocus> focus;
	bool taken = false;
	if (!DefaultFocusObject.isEmpty()) {
		if (BaseNode* child = findChild(DefaultFocusObject, 1))
			taken = child->onEvent(focus.get());
	}
	// Reached when no default is named, when no direct child has that name, or when that child
	// declines; the order then goes to the children in general.
	if (!taken)
		sendDown(ERM_SELF, focus.get());
}

// --- keyboard

bool ControlNode::onKeyDown(CEventSystemKeyDown* event)
{
	// The parent moves the focus on behalf of its child: the target name comes from the focused
	// control but is looked up among this control's direct children. If the focused child has
	// NavRight "Cancel", the right arrow focuses the child "Cancel". Each failure returns false,
	// so the key stays unclaimed.
	ControlNode* focused = getFocusedDescendant();
	if (!focused)
		return false;
	NameId target;
	switch (event->getKeyCode()) {
	case VK_LEFT: target = focused->NavLeft; break;
	case VK_UP: target = focused->NavUp; break;
	case VK_RIGHT: target = focused->NavRight; break;
	case VK_DOWN: target = focused->NavDown; break;
	default: return false;
	}
	if (target.isEmpty())
		return false;
	auto* control = nodeCast<ControlNode>(findChild(target, 1));
	// Checked here because setFocused would silently refuse, and the key would be claimed without
	// a move.
	if (!control || !control->WantFocus)
		return false;
	control->setFocused(true);
	return true;
}

bool ControlNode::onKeyUp(CEventSystemKeyUp*) { return false; }

// --- visual states

void ControlNode::playPressState() { showVisualState("Press"); }

void ControlNode::onPressedChanged()
{
	// Nothing is shown for a release: a click plays "Press" instead, and otherwise the next hover
	// or focus change chooses the look.
	if (Pressed && !ClickPending)
		showVisualState("Pressed");
}

void ControlNode::onHoverChanged()
{
	// A pending click needs its "Press" state to run to the end, since the activate event hangs on
	// it. A disabled control keeps the look refreshFocusState gave it.
	if (!Enabled || ClickPending)
		return;
	// Press outranks focus, and focus outranks the normal look. Leaving a control while it is held
	// down therefore shows "KillPressed", even if it is focused.
	if (Hovered)
		showVisualState(Pressed ? "Pressed" : Focused ? "FocusHover" : "NormalHover");
	else
		showVisualState(Pressed ? "KillPressed" : Focused ? "FocusKillHover" : "NormalKillHover");
}

void ControlNode::refreshHoverState()
{
	// Called when "Press" has ended, to move on to the look that fits the flags as they are by
	// then.
	if (Pressed)
		showVisualState("Pressed");
	else if (Hovered)
		showVisualState(Focused ? "FocusHover" : "NormalHover");
	else
		showVisualState(Focused ? "FocusKillHover" : "NormalKillHover");
}

void ControlNode::refreshFocusState()
{
	// The disabled look comes before everything else, even a pending click or a press.
	if (!Enabled) {
		showVisualState(Focused ? "FocusDisable" : "NormalDisable");
		return;
	}
	if (ClickPending || Pressed)
		return;
	if (Focused)
		showVisualState(Hovered ? "FocusHover" : "Focus");
	else
		showVisualState(Hovered ? "NormalHover" : "KillFocus");
}

void ControlNode::setEnabled(bool enabled)
{
	// There is no check for an unchanged value, so setting the same one again plays the state
	// again. Hover, focus and press flags are left as they are.
	Enabled = enabled;
	onEnabledChanged();
}

void ControlNode::onEnabledChanged() { refreshFocusState(); }

} // namespace korvix
