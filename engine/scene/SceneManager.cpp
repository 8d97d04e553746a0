/*
 * Keeps the scenes of a game as child nodes and moves between them: one replaces all others, opens
 * over another, goes back, or appears as a message box. Each operation wires the scenes up, adds
 * transition records and then starts a children state on the scenes taking part. When such a state
 * ends, onChildrenStateDone takes the matching record and focuses, hides or schedules the closing
 * of a scene. Follow-up events wait in a queue that onTick drains, and scheduled scenes are
 * removed only after a drain. Input goes to the active scene alone, and drawing collects the tree
 * into one list, sorted when asked.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/platform/CCursorControl.h"
#include "engine/scene/ISceneHost.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/ITemplateScene.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"

#include <algorithm>
#include <set>

namespace korvix {

KORVIX_EVENT_MAP(SceneManager, IEventListener,
	map.on(CEventSceneChildrenStateEnded::TypeId, &SceneManager::onChildrenStateDone))

namespace {

// Deliveries of one drain: handlers that queue on every delivery must not hang
// the update. What is left waits for the next one.
constexpr size_t MaxDeliveriesPerDrain = 100000;

// The check that makes navigateBack and onChildrenStateDone treat a message box differently from
// an ordinary scene; null counts as no template scene.
bool isTemplateScene(const BaseNode* scene) { return scene && scene->isKindOf(ENT_MESSAGE_BOX_NODE); }

// Offers the event to the scene, then upward with mode 3 when it is not consumed.
void sendSceneEvent(SceneNode* scene, CEvent* event, bool upward)
{
	if (!scene->onEvent(event) && upward)
		scene->sendUp(ERM_SELF_THEN_UP, event);
}

} // namespace

SceneManager::SceneManager(const ContentId& id, BaseNode* parent, INodeOwner* owner) : BaseNode(id, nullptr, owner)
{
	// Parents compare this mask with an event's category before routing to a child, so without
	// these bits a manager nested in another would be passed over for keyboard, mouse and scene
	// events.
	CategoryMask |= EEC_KEYBOARD | EEC_MOUSE | EEC_SCENE;
	setInterval(0);
	if (parent)
		parent->addChild(this);
}

SceneManager::~SceneManager()
{
	// Queued entries and scheduled scenes hold references, so both are let go before the children
	// are removed. ActiveScene is a plain pointer and is cleared before the scenes can go.
	Queue.clear();
	Transitions.clear();
	ActiveScene = nullptr;
	closeScheduledScenes();
	removeAllChildren();
	TemplateCollection = nullptr;
	// the scenes may be gone already: only the timer managers are touched
	ISceneHost* host = findSceneHost();
	// The host lists these managers as listeners, so each is taken off before the last references
	// here are dropped.
	for (const auto& entry : SceneTimers) {
		if (host)
			host->removeEventListener(entry.Manager.get());
	}
	SceneTimers.clear();
	ITimerListener::setTimerManager(nullptr);
}

// --- timers

void SceneManager::setTimerManager(CTimerManager* manager)
{
	OwnTimerManager = manager;
	ITimerListener::setTimerManager(manager);
}

// Posted events are delivered from here, once per tick; the elapsed time is not used.
bool SceneManager::onTick(uint32_t)
{
	drainEvents();
	return true;
}

// Gives the scene its own timer manager, so that its timers can be stopped while it is covered. A
// scene that already has an entry gets the same manager back, with no second one registered at the
// host.
void SceneManager::createSceneTimerManager(SceneNode* scene)
{
	for (const auto& entry : SceneTimers) {
		if (entry.Scene == scene) {
			scene->setTimerManager(entry.Manager.get());
			return;
		}
	}
	ISceneHost* host = findSceneHost();
	// adopt takes over the reference that creation gave, without adding one. With no host a plain
	// manager is made, and it is not registered as a listener anywhere.
	auto manager = CSmartPointer<CTimerManager>::adopt(
		host ? host->createTimerManager() : new CTimerManager());
	if (host)
		host->addEventListener(manager.get(), ELP_SCENE_TIMERS);
	SceneTimers.push_back({scene, manager});
	scene->setTimerManager(manager.get());
}

void SceneManager::releaseSceneTimerManager(BaseNode* scene)
{
	auto found = std::find_if(SceneTimers.begin(), SceneTimers.end(),
		[scene](const SceneTimer& entry) { return entry.Scene == scene; });
	if (found == SceneTimers.end())
		return;
	// This reference keeps the manager alive after its entry is erased, as the scene and the host
	// are still to be detached from it.
	CSmartPointer<CTimerManager> manager = found->Manager;
	SceneTimers.erase(found);
	// A scene that has been given another timer manager in the meantime keeps that one.
	if (auto* node = nodeCast<SceneNode>(scene)) {
		if (node->getTimerManager() == manager.get())
			node->setTimerManager(nullptr);
	}
	if (ISceneHost* host = findSceneHost())
		host->removeEventListener(manager.get());
}

// --- helpers

bool SceneManager::isInTransition(const BaseNode* scene) const { return Transitions.involves(scene); }

// Closing is only noted here, because the scene may still be handling an event or be named in the
// queue. A scene noted twice is listed once.
void SceneManager::scheduleClose(BaseNode* scene)
{
	if (std::find(CloseList.begin(), CloseList.end(), scene) == CloseList.end())
		CloseList.emplace_back(scene);
}

// Called through attachScene: a scene that is shown again before the drain ends must not be
// removed by its earlier scheduling.
void SceneManager::unscheduleClose(BaseNode* scene)
{
	CloseList.erase(std::remove(CloseList.begin(), CloseList.end(), scene), CloseList.end());
}

void SceneManager::closeScheduledScenes()
{
	// The list is swapped out first, so a scene scheduled while others are being removed goes to a
	// fresh list and waits for the next call. The local list also holds each scene until its timer
	// manager is released.
	std::vector<CSmartPointer<BaseNode>> closing;
	closing.swap(CloseList);
	for (const auto& scene : closing) {
		// A scene that has left this manager, or moved under another parent, is dropped from the
		// list without being touched.
		if (scene->getParent() != this)
			continue;
		Transitions.removeScene(scene.get());
		if (ActiveScene == scene.get())
			ActiveScene = nullptr;
		removeChild(scene.get());
		releaseSceneTimerManager(scene.get());
	}
}

void SceneManager::attachScene(SceneNode* scene)
{
	unscheduleClose(scene);
	// The owner set here is what onChildrenStateDone checks to tell this manager's scenes from
	// those of a nested one.
	scene->setOwner(this, scene);
}

void SceneManager::sendAttached(SceneNode* scene)
{
	CScopedEvent<CEventSceneAttached> attached(this);
	// The scene is asked first, and its tree hears of it only if the scene does not consume the
	// event. The qualified call uses BaseNode's own sendDown whatever the scene class overrides.
	if (!scene->onEvent(attached.get()))
		scene->BaseNode::sendDown(ERM_SELF_THEN_DOWN, attached.get());
}

// Posts a move to where the cursor already is, so the scene learns its position without the mouse
// having to move. With no host or cursor nothing is posted.
void SceneManager::queueMouseMove(SceneNode* scene)
{
	ISceneHost* host = findSceneHost();
	CCursorControl* cursor = host ? host->getCursorControl() : nullptr;
	if (!cursor)
		return;
	const irr::core::position2d<int> position = cursor->getPosition();
	CScopedEvent<CEventSystemMouseMove> move(position.X, position.Y);
	postEvent(scene, ERM_DOWN_THEN_SELF, move.get());
}

// --- scene operations

bool SceneManager::showScene(SceneNode* scene, NameId toState)
{
	if (isInTransition(scene)) {
		getLogger()->log("Scene not shown: it is in a transition", ELL_WARNING);
		return false;
	}
	// Handlers called below may drop the last outside reference to the manager or the scene; these
	// two keep both alive to the end of the call.
	CSmartPointer<BaseNode> self(this);
	CSmartPointer<SceneNode> hold(scene);
	if (toState.isEmpty())
		toState = NameId("NavTo");
	std::vector<CSmartPointer<BaseNode>> current;
	// A copy of the child list, because the handlers called in the loop below may add or remove
	// children.
	for (uint32_t i = 0; i < getChildCount(); ++i)
		current.emplace_back(getChild(i));
	for (const auto& child : current) {
		// the scene already shown is kept
		if (child.get() == scene)
			continue;
		// The old scenes stay children until the queue has been drained, so for a while they sit
		// beside the new one.
		scheduleClose(child.get());
		if (auto* old = nodeCast<SceneNode>(child.get())) {
			CScopedEvent<CEventSceneChange> change(old, static_cast<BaseNode*>(nullptr), true);
			old->onEvent(change.get());
			CScopedEvent<CEventSceneActiveChanged> active(old, static_cast<BaseNode*>(nullptr), true);
			old->onEvent(active.get());
		}
	}
	// The scenes of these records are on their way out; a state of theirs that ends later finds no
	// record and changes nothing.
	Transitions.clear();
	ActiveScene = nullptr;
	if (!scene)
		return true;
	createSceneTimerManager(scene);
	scene->setSceneBelow(nullptr);
	// A scene that is already a child is taken out and added anew; the reference held above keeps
	// it alive in between.
	if (scene->getParent() == this)
		removeChild(scene);
	addChild(scene);
	attachScene(scene);
	scene->setFocused(false);
	sendAttached(scene);
	CScopedEvent<CEventSceneChange> change(static_cast<BaseNode*>(nullptr), scene, true);
	scene->onEvent(change.get());
	CScopedEvent<CEventSceneActiveChanged> active(static_cast<BaseNode*>(nullptr), scene, true);
	sendSceneEvent(scene, active.get(), true);
	ActiveScene = scene;
	// The record is added before the state starts, so an end reported during setChildrenState
	// already finds it. There is no scene to leave, hence one record with an empty from side.
	Transitions.add({nullptr, NameId(), scene, toState, true, false});
	scene->setChildrenState(toState, nullptr);
	return true;
}

bool SceneManager::pushScene(SceneNode* from, SceneNode* to, NameId fromState, NameId toState, bool keepVisible)
{
	if (!to || isInTransition(to))
		return false;
	if (from == to) {
		getLogger()->log("Scene not opened: a scene cannot be opened over itself", ELL_WARNING);
		return false;
	}
	if (from) {
		// Opening a scene that is already below would close the chain into a ring: with C over B
		// over A, putting A over C gives A, C, B, A. The set ends the walk should the chain
		// already hold a ring.
		std::set<const SceneNode*> seen;
		for (SceneNode* below = from->getSceneBelow(); below && seen.insert(below).second;
			 below = below->getSceneBelow()) {
			if (below == to) {
				getLogger()->log("Scene not opened: it is already below the scene it would open over", ELL_WARNING);
				return false;
			}
		}
	}
	CSmartPointer<BaseNode> self(this);
	CSmartPointer<SceneNode> holdTo(to);
	CSmartPointer<SceneNode> holdFrom(from);
	if (fromState.isEmpty())
		fromState = NameId("NavFrom");
	if (toState.isEmpty())
		toState = NameId("NavTo");

	// A scene may open another while it is still entering. If A to B is running when B opens C,
	// B's state is stopped first, then A's, so neither runs on under the new transition.
	NameId runningState;
	if (from && Transitions.findSideOf(from, runningState)) {
		from->stopChildrenState(runningState);
		// Looked up again because stopping the state may already have taken the record. The other
		// scene and its state name are copied out before the next stop, which may remove the
		// record too.
		const SceneTransition* record = Transitions.findSideOf(from, runningState);
		if (record && record->To == from && record->From) {
			CSmartPointer<SceneNode> other(record->From);
			const NameId otherState = record->FromState;
			other->stopChildrenState(otherState);
		}
	}

	CScopedEvent<CEventSceneChange> change(from, to, true);
	CScopedEvent<CEventSceneActiveChanged> active(from, to, true);
	BaseNode* parent = this;
	BaseNode* sibling = getChildCount() ? getChild(getChildCount() - 1) : nullptr;
	if (from) {
		from->setFocused(false);
		from->onEvent(change.get());
		sendSceneEvent(from, active.get(), true);
		// The handlers above may have detached the scene, in which case the manager itself becomes
		// the parent.
		parent = from->getParent() ? from->getParent() : this;
		sibling = from;
	}
	createSceneTimerManager(to);
	// Set before any event reaches the new scene, so its handlers can already see what lies below.
	to->setSceneBelow(from);
	parent->insertChild(to, sibling);
	to->setFocused(false);
	attachScene(to);
	sendAttached(to);
	to->onEvent(change.get());
	sendSceneEvent(to, active.get(), true);
	if (from)
		ActiveScene = to;
	// Two equal records are added when both scenes run a state, since each end takes one; with
	// nothing below there is a single record. Both are in place before either state starts.
	const SceneTransition added{from, fromState, to, toState, true, keepVisible};
	Transitions.add(added);
	if (from) {
		Transitions.add(added);
		from->setChildrenState(fromState, nullptr);
	}
	to->setChildrenState(toState, nullptr);
	return true;
}

bool SceneManager::navigateBack(SceneNode* from, SceneNode* to, NameId fromState, NameId toState)
{
	if (!from || !to) {
		getLogger()->log("Scene not left: a scene to go back from and one to go back to are needed", ELL_WARNING);
		return false;
	}
	if (isInTransition(from) || isInTransition(to)) {
		getLogger()->log("Scene not left: a scene is in a transition", ELL_WARNING);
		return false;
	}
	// With D over C over B over A, going back from D to A collects C and B. The walk ends at the
	// target, at the chain's end or at a repeated scene, and only the first lets the call go on.
	std::vector<SceneNode*> between;
	std::set<const SceneNode*> seen{from};
	SceneNode* below = from->getSceneBelow();
	while (below && below != to && seen.insert(below).second) {
		between.push_back(below);
		below = below->getSceneBelow();
	}
	if (below != to) {
		getLogger()->log("Scene not left: the scene to go back to is not below it", ELL_WARNING);
		return false;
	}
	CSmartPointer<BaseNode> self(this);
	CSmartPointer<SceneNode> holdFrom(from);
	CSmartPointer<SceneNode> holdTo(to);
	if (fromState.isEmpty())
		fromState = NameId("NavBackFrom");
	if (toState.isEmpty())
		toState = NameId("NavBackTo");
	// The scenes skipped over are closed without a state or event of their own, and the leaving
	// scene is linked straight to the target.
	for (SceneNode* scene : between)
		scheduleClose(scene);
	from->setSceneBelow(to);
	from->setFocused(false);
	to->setFocused(false);
	// Undoes what onChildrenStateDone did when the scene was covered: it was hidden and its timers
	// were disabled.
	to->setVisible(true);
	if (CTimerManager* timers = to->getTimerManager())
		timers->setEnabled(true);
	// The scene under a message box ran no state when the box opened, so it runs none now and gets
	// no change events. Only the box's end is awaited, hence one record; the result reaches the
	// scene when that end arrives.
	const bool templateScene = isTemplateScene(from);
	if (!templateScene) {
		CScopedEvent<CEventSceneChange> change(from, to, false);
		from->onEvent(change.get());
		to->onEvent(change.get());
		CScopedEvent<CEventSceneActiveChanged> active(from, to, false);
		sendSceneEvent(from, active.get(), true);
		sendSceneEvent(to, active.get(), true);
	}
	ActiveScene = to;
	const SceneTransition added{from, fromState, to, toState, false, false};
	Transitions.add(added);
	if (!templateScene)
		Transitions.add(added);
	from->setChildrenState(fromState, nullptr);
	if (templateScene)
		return true;
	to->setChildrenState(toState, nullptr);
	return true;
}

// Returns null when nothing can be opened, and also when a handler has detached the new box by the
// end. The pointer returned carries no reference: the parent owns the box.
SceneNode* SceneManager::openTemplateScene(SceneNode* over, NameId templateName,
	const std::vector<std::wstring>& captions, const std::wstring& title, const std::wstring& body)
{
	if (!over || isInTransition(over) || !TemplateCollection)
		return nullptr;
	BaseNode* source = TemplateCollection->getTemplate(templateName);
	if (!source)
		return nullptr;
	CSmartPointer<BaseNode> self(this);
	CSmartPointer<SceneNode> holdOver(over);
	auto made = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createTemplateScene(ContentId()));
	CSmartPointer<SceneNode> box(nodeCast<SceneNode>(made.get()));
	auto* texts = dynamic_cast<ITemplateScene*>(made.get());
	if (!box || !texts) {
		getLogger()->log("Template scene not opened: no message box class is registered", ELL_ERROR);
		return nullptr;
	}
	box->setBounds(source->getBounds());
	box->setTemplateNameId(templateName);
	texts->setButtonTexts(captions);
	texts->setTitleText(title);
	texts->setBodyText(body);
	const irr::core::vector3df& overPosition = over->getPosition();
	// Centres the box on the scene below: a width of 800 and a box of 300 give an offset of (800 -
	// 300) * 0.5 = 250. A larger box gets a negative offset.
	box->setPosition({overPosition.X + (over->getBounds().X - box->getBounds().X) * 0.5f,
		overPosition.Y + (over->getBounds().Y - box->getBounds().Y) * 0.5f, overPosition.Z});
	over->setFocused(false);
	createSceneTimerManager(box.get());
	box->setSceneBelow(over);
	BaseNode* parent = over->getParent() ? over->getParent() : this;
	parent->insertChild(box.get(), over);
	box->setFocused(false);
	attachScene(box.get());
	sendAttached(box.get());
	ActiveScene = box.get();
	// The scene below has an empty state name because it runs no state, and the last flag keeps it
	// visible with its timers running.
	Transitions.add({over, NameId(), box.get(), NameId("NavTo"), true, true});
	box->setChildrenState(NameId("NavTo"), nullptr);
	// the parent holds it now
	return box->getParent() ? box.get() : nullptr;
}

void SceneManager::setTemplateCollection(TemplateCollectionNode* collection)
{
	if (TemplateCollection.get() == collection)
		return;
	// Null clears the collection without telling the scenes.
	TemplateCollection = collection;
	if (collection) {
		CSmartPointer<BaseNode> self(this);
		CScopedEvent<CEventTemplateCollectionChanged> changed(collection);
		sendDown(ERM_DOWN_THEN_SELF, changed.get());
	}
}

TemplateCollectionNode* SceneManager::getTemplateCollection() const { return TemplateCollection.get(); }

// --- transitions

bool SceneManager::onChildrenStateDone(CEventSceneChildrenStateEnded* event)
{
	auto* scene = nodeCast<SceneNode>(event->getNode());
	// Ends of scenes owned by another manager are ignored. Each path returns false, so the event
	// is never consumed here.
	if (!scene || scene->getOwner() != static_cast<INodeOwner*>(this))
		return false;
	bool fromSide = false;
	SceneTransition record;
	if (!Transitions.takeEndedBy(scene, event->getStateName(), record, fromSide))
		return false;
	CSmartPointer<BaseNode> self(this);
	// The entering scene gets focus only now, once its state has ended. If this runs inside a
	// drain, the mouse move is delivered before the finished event, being posted later.
	if (!fromSide) {
		CScopedEvent<CEventSceneTransitionFinished> finished(record.From, record.To, record.KeepFrom);
		postEvent(record.To, ERM_SELF_THEN_UP, finished.get());
		record.To->setFocused(true);
		queueMouseMove(record.To);
		return false;
	}
	if (isTemplateScene(record.From)) {
		auto* box = dynamic_cast<ITemplateScene*>(record.From);
		CScopedEvent<CEventMessageBoxResult> result(box ? box->getResult() : -1);
		postEvent(record.To, ERM_SELF, result.get());
	} else {
		CScopedEvent<CEventSceneTransitionFinished> finished(record.From, record.To, record.KeepFrom);
		postEvent(record.From, ERM_SELF_THEN_UP, finished.get());
	}
	if (!record.KeepFrom) {
		scheduleClose(record.From);
	} else if (!record.KeepVisible) {
		// Everything below is hidden along with the scene just covered: when C opens over B over
		// A, both B and A disappear and their timers stop. The set guards against a ring in the
		// chain.
		std::set<const SceneNode*> seen;
		for (SceneNode* hidden = record.From; hidden && seen.insert(hidden).second; hidden = hidden->getSceneBelow()) {
			hidden->setVisible(false);
			if (CTimerManager* timers = hidden->getTimerManager())
				timers->setEnabled(false);
		}
	}
	return false;
}

// --- queue

void SceneManager::postEvent(IEventListener* listener, int mode, CEvent* event)
{
	if (!listener || !event)
		return;
	// The entry holds references to both listener and event, so neither can go before delivery.
	QueuedEvent entry{CSmartPointer<IEventListener>(listener), mode, CSmartPointer<CEvent>(event)};
	// Entries are taken from the back. A and B posted outside a drain come out as A, B. If A's
	// handler then posts C and D, they go to the back and the order becomes D, C, B, so
	// consequences come before older entries.
	if (Draining)
		Queue.push_back(std::move(entry));
	else
		Queue.push_front(std::move(entry));
}

void SceneManager::drainEvents()
{
	CSmartPointer<BaseNode> self(this);
	// A handler that causes another drain returns here; the outer loop delivers the rest and
	// closes the scenes.
	if (Draining)
		return;
	Draining = true;
	size_t delivered = 0;
	while (!Queue.empty()) {
		if (delivered == MaxDeliveriesPerDrain) {
			getLogger()->log("Scene manager: too many queued events in one update, the rest waits for the next",
				ELL_WARNING);
			break;
		}
		// Taken off the queue before routing, because the handler may post and so change the
		// queue.
		QueuedEvent entry = std::move(Queue.back());
		Queue.pop_back();
		entry.Listener->route(entry.Mode, entry.Event.get());
		++delivered;
	}
	// what is left is delivered oldest first next time, as entries queued outside a drain
	Draining = false;
	// Runs even when the queue was empty or the limit was reached, so scheduled scenes do not
	// outlast the update.
	closeScheduledScenes();
}

// --- routing

bool SceneManager::sendDown(int mode, CEvent* event)
{
	if (!event)
		return false;
	CSmartPointer<BaseNode> self(this);
	if (event->isKindOf(CEventSystemInput::TypeId)) {
		// The pointer is compared with the children before it is used, so a scene no longer among
		// them gets nothing. Input is also dropped while the active scene is in a transition.
		SceneNode* active = ActiveScene;
		bool isChild = false;
		for (uint32_t i = 0; i < getChildCount() && !isChild; ++i)
			isChild = getChild(i) == active;
		if (!isChild || isInTransition(active))
			return false;
		CSmartPointer<SceneNode> hold(active);
		// as routing mode 2: what a control took (a slider's arrow key) is not
		// handled again by the scene (its focus navigation)
		return active->route(ERM_DOWN_THEN_SELF, event);
	}
	const int id = event->getTypeId();
	// A manager that has an owner does not pass these on, so such an event sent through an outer
	// tree stops at it.
	const bool treeEvent =
		id == CEventSceneAttached::TypeId || id == CEventTemplateCollectionChanged::TypeId || id == EVENT_ID_NODE_36;
	if (getOwner() && treeEvent)
		return false;
	// a snapshot per nesting depth, kept for the next event: nothing allocated per frame
	if (SnapshotDepth == ChildSnapshots.size())
		ChildSnapshots.emplace_back();
	std::vector<CSmartPointer<BaseNode>>& children = ChildSnapshots[SnapshotDepth++];
	for (uint32_t i = 0; i < getChildCount(); ++i)
		children.emplace_back(getChild(i));
	bool consumed = false;
	for (size_t i = 0; i < children.size() && !consumed; ++i) {
		BaseNode* child = children[i].get();
		// An earlier child's handler may have removed this one since the snapshot was taken; the
		// snapshot still holds it, but it gets no event.
		if (child->getParent() != this || !(child->getCategoryMask() & event->getCategory()))
			continue;
		consumed = child->route(mode, event);
	}
	// the deque keeps its elements in place while deeper sends add snapshots
	ChildSnapshots[--SnapshotDepth].clear();
	return consumed;
}

bool SceneManager::sendUp(int mode, CEvent* event)
{
	BaseNode* parent = getParent();
	if (parent && event && (parent->getCategoryMask() & event->getCategory()))
		return parent->route(mode, event);
	// With no parent, no event or a parent whose mask does not match, the way up ends here and the
	// answer is true.
	return true;
}

// --- drawing

namespace {

// Entries ahead of the one drawn whose nodes are fetched early: enough to
// cover a miss to memory while a node draws.
constexpr uint32_t RenderPrefetchDistance = 8;

// The node's class (its render) and the first members of the derived class,
// where a drawing node keeps what it hands the batch (a sprite's texture and
// quad). They begin before sizeof(BaseNode), which counts the shared counted
// base that a derived object places after its own members instead; so from
// the base's last line on. Not the transform: sprites, most of what a scene
// draws, do not read it; the nine-grid, text and particle nodes do, among far
// more work of their own.
void prefetchForRender(const BaseNode* node)
{
	__builtin_prefetch(node);
	// Starts 64 bytes before the end of the base: were sizeof(BaseNode) 512, the four fetches
	// would be at 448, 512, 576 and 640. A prefetch does not fault, so it may reach past the end
	// of a small node.
	const char* derived = reinterpret_cast<const char*>(node) + sizeof(BaseNode) - 64;
	__builtin_prefetch(derived);
	__builtin_prefetch(derived + 64);
	__builtin_prefetch(derived + 128);
	__builtin_prefetch(derived + 192);
}

} // namespace

void SceneManager::render(video::CVideoDevice* device)
{
	if (!device)
		return;
	CSmartPointer<BaseNode> self(this);
	// the pass draws the manager's tree whether or not the manager is visible
	refreshAbsolutes();
	collectChildRenderables(RenderEntries);
	// Fewer than two entries need no sorting; without it the nodes are drawn in the order they
	// were collected.
	const bool sorted = SortRenderables && RenderEntries.size() >= 2;
	const std::vector<uint32_t>* order = sorted ? &DrawOrder.sort(RenderEntries) : nullptr;
	video::CQuadBatch* batch = device->getQuadBatch();
	if (batch) {
		// Flushed before begin, because this pass may run in the middle of an outer manager's pass
		// that has already used the batch.
		batch->flush();
		batch->begin();
	}
	const uint32_t count = RenderEntries.size();
	if (order) {
		// in depth order the nodes lie all over memory: ask for them ahead
		for (uint32_t i = 0; i < count; ++i) {
			// With ten entries, drawing the first asks for the ninth and drawing the second for
			// the tenth; after that nothing is left to ask for.
			if (i + RenderPrefetchDistance < count)
				prefetchForRender(RenderEntries[(*order)[i + RenderPrefetchDistance]].Node);
			RenderEntries[(*order)[i]].Node->render(device, nullptr);
		}
	} else {
		for (uint32_t i = 0; i < count; ++i)
			RenderEntries[i].Node->render(device, nullptr);
	}
	if (batch)
		batch->end();
	// Emptied but with its memory kept for the next frame; the entries hold plain node pointers
	// that must not be used after the pass.
	RenderEntries.set_used(0);
}

// A nested manager is one entry in the outer list, so its whole tree is drawn at that one place
// and never mixes with the outer nodes.
void SceneManager::collectRenderables(RenderList& list)
{
	// the manager's own tree is drawn by its inner pass
	if (prepareRender())
		addRenderEntry(list, 0);
}

void SceneManager::render(video::CVideoDevice* device, const irr::core::rectf*)
{
	// the inner pass, with its own list and batch flushes
	render(device);
}

} // namespace korvix
