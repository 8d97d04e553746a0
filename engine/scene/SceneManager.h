#pragma once

#include "engine/core/ITimerListener.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/INodeOwner.h"
#include "engine/scene/RenderOrder.h"
#include "engine/scene/SceneTransitionList.h"

#include <deque>
#include <string>
#include <vector>

namespace korvix {

class SceneNode;
class TemplateCollectionNode;

// Owns the screens: shows a scene alone, opens scenes over others, goes back
// down the stack, opens template scenes, and runs each change as transition
// states of the scenes' children. Routes input to the active scene, delivers
// the events nodes queue (on its own timer manager's tick) and draws its tree
// in one 2D pass.
class SceneManager : public BaseNode, public ITimerListener, public INodeOwner
{
	KORVIX_NODE_TYPE(SceneManager, ENT_SCENE_MANAGER, BaseNode)
	KORVIX_DECLARE_EVENT_MAP()
public:
	explicit SceneManager(const ContentId& id, BaseNode* parent = nullptr, INodeOwner* owner = nullptr);
	~SceneManager() override;

	// --- scenes; the empty state names are "NavTo", "NavFrom", "NavBackTo", "NavBackFrom"
	bool showScene(SceneNode* scene, NameId toState = NameId());
	bool pushScene(SceneNode* from, SceneNode* to, NameId fromState = NameId(), NameId toState = NameId(),
		bool keepVisible = false);
	bool navigateBack(SceneNode* from, SceneNode* to, NameId fromState = NameId(), NameId toState = NameId());
	// A message box (the factory's template scene class) made from the named
	// template and opened over the scene. Lent (its parent holds it); null
	// when refused.
	SceneNode* openTemplateScene(SceneNode* over, NameId templateName, const std::vector<std::wstring>& captions,
		const std::wstring& title, const std::wstring& body);
	SceneNode* getActiveScene() const { return ActiveScene; }
	// Whether a running transition side names the scene.
	bool isInTransition(const BaseNode* scene) const;

	void setTemplateCollection(TemplateCollectionNode* collection);
	TemplateCollectionNode* getTemplateCollection() const;

	// --- queue
	void postEvent(IEventListener* listener, int mode, CEvent* event) override;
	void drainEvents();
	size_t getQueuedEventCount() const { return Queue.size(); }
	// Takes out now the scenes a show left to close at the next drain, with
	// their timer managers: for an owner that goes before the next tick.
	void closeScheduledScenes();

	// --- timers
	void setTimerManager(CTimerManager* manager);
	bool onTick(uint32_t milliseconds) override;
	size_t getSceneTimerManagerCount() const { return SceneTimers.size(); }

	// --- drawing
	void setSortRenderables(bool sort) { SortRenderables = sort; }
	bool getSortRenderables() const { return SortRenderables; }
	void render(video::CVideoDevice* device);
	void collectRenderables(RenderList& list) override;
	void render(video::CVideoDevice* device, const irr::core::rectf* clip) override;

	// --- events
	bool onChildrenStateDone(CEventSceneChildrenStateEnded* event) override;
	bool sendUp(int mode, CEvent* event) override;
	bool sendDown(int mode, CEvent* event) override;

	// No rows: a manager is never part of a file's settings.
	const PropertyFileTable& getPropertyFileTable() const override { return rootPropertyFileTable<BaseNode>(); }

private:
	struct QueuedEvent
	{
		CSmartPointer<IEventListener> Listener;
		int Mode = 0;
		CSmartPointer<CEvent> Event;
	};
	struct SceneTimer
	{
		BaseNode* Scene = nullptr;
		CSmartPointer<CTimerManager> Manager;
	};

	void createSceneTimerManager(SceneNode* scene);
	void releaseSceneTimerManager(BaseNode* scene);
	void attachScene(SceneNode* scene);
	void sendAttached(SceneNode* scene);
	void scheduleClose(BaseNode* scene);
	void unscheduleClose(BaseNode* scene);
	void queueMouseMove(SceneNode* scene);

	CSmartPointer<TemplateCollectionNode> TemplateCollection;
	CTimerManager* OwnTimerManager = nullptr;
	std::vector<SceneTimer> SceneTimers;
	SceneNode* ActiveScene = nullptr;
	SceneTransitionList Transitions;
	bool SortRenderables = false;
	RenderList RenderEntries;
	RenderOrder DrawOrder;
	std::deque<std::vector<CSmartPointer<BaseNode>>> ChildSnapshots;
	size_t SnapshotDepth = 0;
	std::vector<CSmartPointer<BaseNode>> CloseList;
	std::deque<QueuedEvent> Queue;
	bool Draining = false;
};

} // namespace korvix
