#pragma once

#include "engine/scene/SceneNode.h"

#include <vector>

namespace korvix {

// A scene that shows one of its tab pages at a time. The pages ("Tab1" ...)
// and the buttons that select them ("Tab1Button" ...) are its direct children,
// found when it is loaded. A switch runs a transition state ("1To2") on the
// children of the page left and of the page entered, hides the page left when
// it ends and tells both pages through the events 41 (at once), 43 (queued)
// and 42 (at the end). Input is held back from the pages while a switch runs.
class TabSceneNode : public SceneNode
{
	KORVIX_NODE_TYPE(TabSceneNode, ENT_TAB_SCENE_NODE, SceneNode)
	KORVIX_DECLARE_EVENT_MAP()
	KORVIX_DECLARE_PROPERTY_TABLE()
	KORVIX_DECLARE_PROPERTY_FILE_TABLE()
public:
	explicit TabSceneNode(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~TabSceneNode() override;

	// Switches to tab i (0-based); nothing for a missing tab, or for the active
	// one unless forced (which shows it again with "Default").
	void setActiveTab(int32_t index, bool force);
	void setActiveTabIndex(int32_t index) { setActiveTab(index, false); }
	int32_t getActiveTabIndex() const { return ActiveTabIndex; }
	// Read by onLoaded; set later, it changes nothing until the next load.
	void setTabsCount(int32_t count) { TabsCount = count; }
	int32_t getTabsCount() const { return TabsCount; }
	void setHideTabButtonOnSelect(bool hide) { HideTabButtonOnSelect = hide; }
	bool isHideTabButtonOnSelect() const { return HideTabButtonOnSelect; }
	// Whether a switch's transition runs.
	bool isSwitching() const { return PendingTabs != 0; }
	// Lent; null for a missing entry.
	BaseNode* getTab(int32_t index) const;
	BaseNode* getTabButton(int32_t index) const;
	uint32_t getTabEntryCount() const { return static_cast<uint32_t>(Tabs.size()); }

	// --- BaseNode
	void collectRenderables(RenderList& list) override;
	void onLoaded() override;
	void copyFrom(const BaseNode* source, INodeOwner* owner) override;
	bool onSceneAttached(CEventSceneAttached* event) override;
	bool onChildrenStateDone(CEventSceneChildrenStateEnded* event) override;
	bool sendDown(int mode, CEvent* event) override;

	// --- handlers of the event map
	virtual bool onTabButtonClicked(CEventControlClicked* event);
	virtual bool onTabButtonActivated(CEventControlActivated* event);

private:
	// A page of the running switch has finished its transition state.
	bool finishTab(BaseNode* tab, NameId state);
	void enterTransition(BaseNode* tab);
	bool routeToTab(BaseNode* node, int mode, CEvent* event);

	std::vector<CSmartPointer<BaseNode>> Tabs;
	std::vector<CSmartPointer<BaseNode>> TabButtons;
	NameId TransitionState;
	int32_t PendingTabs = 0;
	// the pages whose end the running switch waits for (held by Tabs)
	std::vector<BaseNode*> PendingTabNodes;
	int32_t PreviousTabIndex = -1;
	int32_t LastTabPosition = -1;
	int32_t LastButtonPosition = -1;
	int32_t TabsCount = 0;
	int32_t ActiveTabIndex = -1;
	bool HideTabButtonOnSelect = false;
};

} // namespace korvix
