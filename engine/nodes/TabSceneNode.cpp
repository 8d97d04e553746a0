/*
 * Finds a scene's tab pages and their buttons by name at load, then runs the switches between
 * pages. setActiveTab records the switch, shows the page entered and starts a transition state on
 * the pages concerned. The end of each awaited page comes back through onChildrenStateDone or, for
 * a page without children, straight from enterTransition, and finishTab closes the switch after
 * the last one. PendingTabs, PendingTabNodes and TransitionState are the state these methods
 * share, and sendDown holds input back while PendingTabs is not 0. onLoaded must run before a
 * switch, since getTab finds nothing until the lists are filled.
 */
#include "engine/nodes/TabSceneNode.h"

#include "engine/core/CLogger.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/NodeProperties.h"
#include "engine/nodes/NodePropertyValues.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"

#include <algorithm>
#include <string>

namespace korvix {

namespace {

// The cast is unchecked: it holds because the property tables that use it are declared for
// TabSceneNode.
TabSceneNode& asTabScene(BaseNode& node) { return static_cast<TabSceneNode&>(node); }
const TabSceneNode& asTabScene(const BaseNode& node) { return static_cast<const TabSceneNode&>(node); }

} // namespace

KORVIX_EVENT_MAP(TabSceneNode, SceneNode,
	map.on(CEventControlClicked::TypeId, &TabSceneNode::onTabButtonClicked);
	map.on(CEventControlActivated::TypeId, &TabSceneNode::onTabButtonActivated))

KORVIX_PROPERTY_TABLE(TabSceneNode, SceneNode,
	table.push_back({"TabsCount",
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).setTabsCount(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asTabScene(node).getTabsCount()); }});
	table.push_back({"ActiveTabIndex",
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).setActiveTabIndex(propertyToInt(value)); },
		[](const BaseNode& node) { return makePropertyData(asTabScene(node).getActiveTabIndex()); }});
	table.push_back({"HideTabButtonOnSelect",
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).setHideTabButtonOnSelect(propertyToBool(value)); },
		[](const BaseNode& node) { return makePropertyData(asTabScene(node).isHideTabButtonOnSelect()); }}))

KORVIX_PROPERTY_FILE_TABLE(TabSceneNode, SceneNode,
	table.push_back({"TabsCount",
		[](const BaseNode& node) { return valueIf(asTabScene(node).TabsCount != 0, asTabScene(node).TabsCount); },
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).TabsCount = propertyToInt(value); }});
	table.push_back({"ActiveTabIndex",
		[](const BaseNode& node) { return valueIf(asTabScene(node).ActiveTabIndex != -1, asTabScene(node).ActiveTabIndex); },
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).ActiveTabIndex = propertyToInt(value); }});
	table.push_back({"HideTabButtonOnSelect",
		[](const BaseNode& node) { return unlessEqual(asTabScene(node).HideTabButtonOnSelect, false); },
		[](BaseNode& node, const IPropertyData* value) { asTabScene(node).HideTabButtonOnSelect = propertyToBool(value); }}))

TabSceneNode::TabSceneNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : SceneNode(id, nullptr, owner)
{
	// The base gets a null parent and the node joins here, so that the parent meets a TabSceneNode
	// and not a half-built base.
	if (parent)
		parent->addChild(this);
}

TabSceneNode::~TabSceneNode()
{
	// The raw pointers go before the references in Tabs that keep their nodes alive.
	PendingTabNodes.clear();
	Tabs.clear();
	TabButtons.clear();
}

BaseNode* TabSceneNode::getTab(int32_t index) const
{
	// The sign is tested before the cast: -1, which stands for no tab, would turn into a huge
	// size_t.
	return index >= 0 && static_cast<size_t>(index) < Tabs.size() ? Tabs[index].get() : nullptr;
}

BaseNode* TabSceneNode::getTabButton(int32_t index) const
{
	return index >= 0 && static_cast<size_t>(index) < TabButtons.size() ? TabButtons[index].get() : nullptr;
}

// --- the lists

void TabSceneNode::onLoaded()
{
	SceneNode::onLoaded();
	// A second load starts from nothing, and a switch that was still running is forgotten with its
	// pending pages.
	Tabs.clear();
	TabButtons.clear();
	PendingTabNodes.clear();
	PendingTabs = 0;
	LastTabPosition = -1;
	LastButtonPosition = -1;
	// every tab is a child: more tabs than children is a broken count
	const auto children = static_cast<int32_t>(getChildCount());
	if (TabsCount > children) {
		getLogger()->log(("Tab scene \"" + getName().toString() + "\": TabsCount " + std::to_string(TabsCount) +
							 " is more than its " + std::to_string(children) + " children; " +
							 std::to_string(children) + " used")
							 .c_str(),
			ELL_WARNING);
		TabsCount = children;
	}
	// Names count from 1 and indices from 0: "Tab1" and "Tab1Button" both land at index 0. A part
	// that is not found still takes its entry, which keeps the two lists in step.
	for (int32_t k = 1; k <= TabsCount; ++k) {
		const std::string tab = "Tab" + std::to_string(k);
		Tabs.emplace_back(findPart(this, tab));
		TabButtons.emplace_back(findPart(this, tab + "Button"));
	}
	if (Tabs.empty() || getChildCount() == 0)
		return;
	// Remembers the child positions of the last page and the last button; collectRenderables draws
	// the active ones there.
	for (uint32_t position = 0; position < getChildCount(); ++position) {
		const BaseNode* child = getChild(position);
		if (std::find(Tabs.begin(), Tabs.end(), child) != Tabs.end())
			LastTabPosition = static_cast<int32_t>(position);
		if (std::find(TabButtons.begin(), TabButtons.end(), child) != TabButtons.end())
			LastButtonPosition = static_cast<int32_t>(position);
	}
}

// --- switching

void TabSceneNode::enterTransition(BaseNode* tab)
{
	// Copied, because the state can end while setChildrenState still runs, and finishTab then
	// clears TransitionState.
	const NameId state = TransitionState;
	const bool childless = tab->getChildCount() == 0;
	tab->setChildrenState(state, nullptr);
	// a page without children tells only itself that it is done
	if (childless)
		finishTab(tab, state);
}

void TabSceneNode::setActiveTab(int32_t index, bool force)
{
	BaseNode* entered = getTab(index);
	// The index may equal ActiveTabIndex only when forced, as on attaching to a scene.
	if (!entered || (!force && index == ActiveTabIndex))
		return;
	// Handlers called below may drop the last outside reference to this scene.
	CSmartPointer<BaseNode> self(this);
	// the page left by a switch still under way would otherwise stay shown
	if (PendingTabs != 0 && PreviousTabIndex != ActiveTabIndex && PreviousTabIndex != index) {
		// With 1To2 running and tab 3 chosen, page 1 is hidden here: PreviousTabIndex is about to
		// move to page 2, so finishTab would no longer reach page 1. Going back to page 1 instead
		// leaves it shown, as it is the page entered.
		if (BaseNode* earlier = getTab(PreviousTabIndex))
			earlier->setVisible(false);
	}
	if (BaseNode* previous = getTab(PreviousTabIndex))
		previous->stopAllStates(false);
	if (BaseNode* active = getTab(ActiveTabIndex))
		active->stopAllStates(false);

	// The indices change before any event goes out, so a handler that asks for the active tab
	// already gets the new one.
	const int32_t old = ActiveTabIndex;
	CSmartPointer<BaseNode> left(getTab(old));
	const CSmartPointer<BaseNode> enteredHold(entered);
	PreviousTabIndex = old;
	ActiveTabIndex = index;
	// Showing the active page again leaves no page behind. Without a previous index finishTab
	// hides nothing, and the code below takes the "Default" path.
	if (old == index) {
		PreviousTabIndex = -1;
		left = nullptr;
	}

	CScopedEvent<CEventTabSwitch> now(left.get(), entered);
	CScopedEvent<CEventTabSwitchBegin> begin(left.get(), entered);
	if (left) {
		left->onEvent(now.get());
		queueEvent(left.get(), ERM_SELF_THEN_UP, begin.get());
	}
	entered->onEvent(now.get());
	queueEvent(entered, ERM_SELF_THEN_UP, begin.get());

	entered->setVisible(true);
	if (HideTabButtonOnSelect) {
		if (BaseNode* button = getTabButton(index))
			button->setVisible(false);
	}

	if (left) {
		// The pending state is complete before the first transition starts, because a page may
		// finish at once. With the count at 2, such an end lowers it to 1 and the switch stays
		// open for the other page.
		PendingTabs = 2;
		PendingTabNodes = {left.get(), entered};
		// Built from 1-based numbers: from index 0 to index 1 gives "1To2".
		TransitionState = NameId(std::to_string(old + 1) + "To" + std::to_string(index + 1));
		enterTransition(left.get());
		// The transition of the page left can run handlers that switch again or remove the page
		// entered; starting it then would disturb the newer switch.
		if (ActiveTabIndex == index && enteredHold->getParent() == this)
			enterTransition(entered);
		if (HideTabButtonOnSelect) {
			if (BaseNode* button = getTabButton(old))
				button->setVisible(true);
		}
		return;
	}
	// Nothing is left behind, on the first show or a forced one, so only the page entered is
	// waited for. The other pages are put into "Default" too and hidden.
	PendingTabs = 1;
	PendingTabNodes = {entered};
	TransitionState = NameId("Default");
	// Iterates over a copy, which keeps the pages alive and the loop valid if a handler changes
	// Tabs.
	const std::vector<CSmartPointer<BaseNode>> tabs = Tabs;
	for (const auto& tab : tabs) {
		if (!tab)
			continue;
		if (tab.get() == entered)
			enterTransition(entered);
		else
			tab->setChildrenState(NameId("Default"), nullptr);
		if (tab.get() != entered)
			tab->setVisible(false);
	}
	if (HideTabButtonOnSelect) {
		// Resets every button, not just two: the selected one is hidden and the rest are shown.
		for (size_t k = 0; k < TabButtons.size(); ++k) {
			if (TabButtons[k])
				TabButtons[k]->setVisible(static_cast<int32_t>(k) != index);
		}
	}
}

// Returns true only for an awaited page that reports the running state. A late end from a replaced
// switch, say 1To2 after 2To3 has begun, fails the name test and changes nothing.
bool TabSceneNode::finishTab(BaseNode* tab, NameId state)
{
	auto pending = std::find(PendingTabNodes.begin(), PendingTabNodes.end(), tab);
	if (TransitionState.isEmpty() || state != TransitionState || pending == PendingTabNodes.end())
		return false;
	// Erasing the page makes a second report of the same end harmless to the count.
	PendingTabNodes.erase(pending);
	--PendingTabs;
	// The page left disappears as soon as its own transition ends, even if the page entered is
	// still moving.
	if (tab == getTab(PreviousTabIndex))
		tab->setVisible(false);
	if (PendingTabs > 0)
		return true;
	// The switch is closed before its end events are queued, so isSwitching is already false for
	// whoever receives them.
	PendingTabs = 0;
	TransitionState = NameId();
	BaseNode* left = getTab(PreviousTabIndex);
	BaseNode* entered = getTab(ActiveTabIndex);
	CScopedEvent<CEventTabSwitchEnd> end(left, entered);
	if (left)
		queueEvent(left, ERM_SELF_THEN_UP, end.get());
	if (entered)
		queueEvent(entered, ERM_SELF_THEN_UP, end.get());
	return true;
}

bool TabSceneNode::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	BaseNode* node = event->getNode();
	// the scene's own transitions are the scene manager's to hear
	if (node == this)
		return SceneNode::onChildrenStateDone(event);
	if (!node || node->getParent() != this)
		return false;
	if (node != getTab(PreviousTabIndex) && node != getTab(ActiveTabIndex))
		return false;
	// Keeps the scene alive while finishTab changes pages and queues events.
	CSmartPointer<BaseNode> self(this);
	return finishTab(node, event->getStateName());
}

bool TabSceneNode::onSceneAttached(CEventSceneAttached* event)
{
	// Calls ControlNode's version directly, passing over SceneNode's. The switch is forced because
	// the file table writes ActiveTabIndex straight into the field: the index is already the
	// active one, and an unforced call would return without showing the page.
	if (!ControlNode::onSceneAttached(event))
		setActiveTab(ActiveTabIndex, true);
	return false;
}

// A click alone selects nothing; the switch comes with the activation.
bool TabSceneNode::onTabButtonClicked(CEventControlClicked*) { return false; }

bool TabSceneNode::onTabButtonActivated(CEventControlActivated* event)
{
	BaseNode* control = event->getControl();
	for (size_t k = 0; control && k < TabButtons.size(); ++k) {
		if (TabButtons[k].get() == control) {
			// Not forced, so activating the button of the page already shown does nothing.
			setActiveTab(static_cast<int32_t>(k), false);
			break;
		}
	}
	return false;
}

// --- input and drawing

bool TabSceneNode::routeToTab(BaseNode* node, int mode, CEvent* event)
{
	// The lists hold nodes by reference, so a page removed from the scene can still be in them; it
	// must not get input.
	if (!node || node->getParent() != this)
		return false;
	CSmartPointer<BaseNode> hold(node);
	return node->route(mode, event);
}

bool TabSceneNode::sendDown(int mode, CEvent* event)
{
	if (!event)
		return false;
	// Input goes to the active page, then to its button, then to the other buttons, and stops at
	// the first that takes it. Inactive pages are never tried here.
	if (event->isKindOf(CEventSystemInput::TypeId)) {
		if (PendingTabs != 0 || !isEnabled())
			return false;
		CSmartPointer<BaseNode> self(this);
		if (routeToTab(getTab(ActiveTabIndex), mode, event))
			return true;
		BaseNode* activeButton = getTabButton(ActiveTabIndex);
		if (routeToTab(activeButton, mode, event))
			return true;
		// A copy, since routing can run handlers that change TabButtons.
		const std::vector<CSmartPointer<BaseNode>> buttons = TabButtons;
		for (const auto& button : buttons) {
			if (button && button.get() != activeButton && routeToTab(button.get(), mode, event))
				return true;
		}
		return false;
	}
	return sendToChildren(mode, event, true);
}

// Draws the active page after the other pages and the active button after the other buttons,
// whatever their child order. With children Tab1, Tab2, Tab1Button, Tab2Button and tab 0 active,
// the last positions are 1 and 3 and the order is Tab2, Tab1, Tab2Button, Tab1Button.
void TabSceneNode::collectRenderables(RenderList& list)
{
	if (!prepareRender())
		return;
	BaseNode* activeTab = getTab(ActiveTabIndex);
	BaseNode* activeButton = getTabButton(ActiveTabIndex);
	// A missing or removed node counts as drawn already, which also guards the pointer uses below.
	bool tabDrawn = !activeTab || activeTab->getParent() != this;
	bool buttonDrawn = !activeButton || activeButton->getParent() != this;
	for (uint32_t position = 0; position < getChildCount(); ++position) {
		BaseNode* child = getChild(position);
		if (child != activeTab && child != activeButton)
			child->collectRenderables(list);
		if (!tabDrawn && static_cast<int32_t>(position) == LastTabPosition) {
			activeTab->collectRenderables(list);
			tabDrawn = true;
		}
		if (!buttonDrawn && static_cast<int32_t>(position) == LastButtonPosition) {
			activeButton->collectRenderables(list);
			buttonDrawn = true;
		}
	}
	// children added after the load: the active page and button still draw once, on top
	if (!tabDrawn)
		activeTab->collectRenderables(list);
	if (!buttonDrawn)
		activeButton->collectRenderables(list);
}

// --- copy, save, load

void TabSceneNode::copyFrom(const BaseNode* source, INodeOwner* owner)
{
	SceneNode::copyFrom(source, owner);
	const TabSceneNode* other = nodeCast<TabSceneNode>(const_cast<BaseNode*>(source));
	if (!other || other == this)
		return;
	// Only the settings are copied. The lists belong to the source's children; this node gets its
	// own from onLoaded.
	TabsCount = other->TabsCount;
	ActiveTabIndex = other->ActiveTabIndex;
	HideTabButtonOnSelect = other->HideTabButtonOnSelect;
}

} // namespace korvix
