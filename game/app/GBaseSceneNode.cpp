/*
 * Common behaviour of the game's scenes: a timer that follows the scene's entering and leaving,
 * default handlers that log or play a button sound, and closing by key or button. A finished
 * transition to the scene resets its time and starts the timer; making another scene active in its
 * place stops it. The event handlers answer false, so an event goes on after them, while a key or
 * button that closes the scene is answered with true.
 */
#include "game/app/GBaseSceneNode.h"

#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/core/CTimerManager.h"
#include "engine/core/TextConversion.h"
#include "engine/core/VirtualKeyCodes.h"
#include "engine/sound/CSoundManager.h"

#include <string>

namespace quellbay {

using namespace korvix;

namespace {

// Events may come without a control; the log then gets an empty name.
std::string nodeName(const BaseNode* node) { return node ? node->getName().toString() : std::string(); }

} // namespace

// The entries point to virtual methods, so an override in a subclass is reached through this map
// without an entry of its own.
KORVIX_EVENT_MAP(GBaseSceneNode, SceneNode,
	map.on(CEventSystemFlowDestroy::TypeId, &GBaseSceneNode::onApplicationClose);
	map.on(CEventSystemFlowFocus::TypeId, &GBaseSceneNode::onWindowActivated);
	map.on(CEventMessageBoxResult::TypeId, &GBaseSceneNode::onMessageBoxResult);
	map.on(CEventSceneActiveChanged::TypeId, &GBaseSceneNode::onActiveSceneChanged);
	map.on(CEventSceneTransitionFinished::TypeId, &GBaseSceneNode::onSceneTransitionFinished);
	map.on(CEventTabSwitchBegin::TypeId, &GBaseSceneNode::onTabSwitchBegin);
	map.on(CEventTabSwitchEnd::TypeId, &GBaseSceneNode::onTabSwitchEnd);
	map.on(CEventControlClicked::TypeId, &GBaseSceneNode::onControlClicked);
	map.on(CEventControlActivated::TypeId, &GBaseSceneNode::onControlPressed);
	map.on(CEventControlHovered::TypeId, &GBaseSceneNode::onControlHovered);
	map.on(CEventControlUnhovered::TypeId, &GBaseSceneNode::onControlUnhovered);
	map.on(CEventControlFocused::TypeId, &GBaseSceneNode::onControlFocused);
	map.on(CEventControlUnfocused::TypeId, &GBaseSceneNode::onControlFocusLost);
	map.on(CEventValueChanged::TypeId, &GBaseSceneNode::onValueChanged);
	map.on(CEventListItemPressed::TypeId, &GBaseSceneNode::onListItemPressed);
	map.on(CEventListItemHovered::TypeId, &GBaseSceneNode::onListItemHovered))

GBaseSceneNode::GBaseSceneNode(const ContentId& id, BaseNode* parent, INodeOwner* owner) : SceneNode(id, parent, owner)
{
	setInterval(SceneTimerIntervalMs);
}

// Takes the listener off its timer manager, so no tick can reach a scene that is being destroyed.
// The qualified name picks the listener's registration, not the scene's own manager.
GBaseSceneNode::~GBaseSceneNode() { ITimerListener::setTimerManager(nullptr); }

bool GBaseSceneNode::onTick(uint32_t milliseconds)
{
	// Time spent without the focus is left out, though the ticks go on.
	if (isFocused())
		ActiveTime += milliseconds;
	return true;
}

void GBaseSceneNode::copyFrom(const BaseNode* source, INodeOwner* owner) { SceneNode::copyFrom(source, owner); }

bool GBaseSceneNode::onKeyUp(CEventSystemKeyUp* event)
{
	// The base has the first say: a key it has used does not also close the scene.
	if (SceneNode::onKeyUp(event))
		return true;
	if (!CloseOnEscEnter || (event->getKeyCode() != VK_ESCAPE && event->getKeyCode() != VK_RETURN))
		return false;
	closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	return true;
}

// No handler here calls this; a subclass that wants the button calls it from its own
// onControlPressed and passes the answer on.
bool GBaseSceneNode::closeOnOkButton(const CEventControlActivated* event)
{
	const BaseNode* control = event->getControl();
	if (!control || control->getName() != NameId("OkButton"))
		return false;
	closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	return true;
}

void GBaseSceneNode::playCue(const char* name)
{
	CApplication* application = findApplication();
	// Without an application or a sound manager the cue is dropped silently.
	if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
		sounds->playCue(NameId(name), false, 0);
}

bool GBaseSceneNode::onApplicationClose(CEventSystemFlowDestroy*)
{
	getLogger()->logWithSourceW(L"Application Close, scene cleanup", getTypeName(), ELL_INFORMATION);
	return false;
}

bool GBaseSceneNode::onWindowActivated(CEventSystemFlowFocus*) { return false; }

bool GBaseSceneNode::onMessageBoxResult(CEventMessageBoxResult* event)
{
	getLogger()->logWithSource("Message box result", std::to_string(event->getResult()).c_str(), ELL_INFORMATION);
	return false;
}

bool GBaseSceneNode::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	// Only the scene being left stops its timer; the event also arrives for changes between other
	// scenes.
	if (event->getFromScene() == this)
		ITimerListener::setTimerManager(nullptr);
	return false;
}

bool GBaseSceneNode::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	// The timer waits for the end of the transition, so the scene gets no ticks while it is still
	// coming in. Subclasses that override this must call it, or their onTick stays silent.
	if (event->getToScene() != this)
		return false;
	getLogger()->logWithSourceW(L"Scene entered", getTypeName(), ELL_INFORMATION);
	// Starts again at each entry, so getActiveTime does not add up several visits.
	ActiveTime = 0;
	CTimerManager* own = getSceneTimerManager();
	// A timer already on this manager is left alone instead of being registered again.
	if (ITimerListener::getTimerManager() != own)
		ITimerListener::setTimerManager(own);
	return false;
}

bool GBaseSceneNode::onTabSwitchBegin(CEventTabSwitchBegin*) { return false; }

bool GBaseSceneNode::onTabSwitchEnd(CEventTabSwitchEnd*) { return false; }

bool GBaseSceneNode::onControlClicked(CEventControlClicked* event)
{
	// A click may carry no control, and controls other than buttons make no sound here.
	if (event->getControl() && event->getControl()->isKindOf(ENT_BUTTON_NODE))
		playCue("ButtonClick");
	return false;
}

bool GBaseSceneNode::onControlPressed(CEventControlActivated* event)
{
	getLogger()->logWithSource("Node was pressed", nodeName(event->getControl()).c_str(), ELL_INFORMATION);
	return false;
}

bool GBaseSceneNode::onControlHovered(CEventControlHovered* event)
{
	if (event->getSecond() && event->getSecond()->isKindOf(ENT_BUTTON_NODE))
		playCue("ButtonOver");
	return false;
}

bool GBaseSceneNode::onControlUnhovered(CEventControlUnhovered*) { return false; }

bool GBaseSceneNode::onControlFocused(CEventControlFocused*) { return false; }

bool GBaseSceneNode::onControlFocusLost(CEventControlUnfocused*) { return false; }

bool GBaseSceneNode::onValueChanged(CEventValueChanged* event)
{
	getLogger()->logWithSource("Value was changed", nodeName(event->getControl()).c_str(), ELL_INFORMATION);
	return false;
}

bool GBaseSceneNode::onListItemPressed(CEventListItemPressed* event)
{
	getLogger()->logWithSource("List item was pressed", nodeName(event->getList()).c_str(), ELL_INFORMATION);
	// No test of the kind as for buttons: the event itself says that a list was pressed.
	playCue("ButtonClick");
	return false;
}

bool GBaseSceneNode::onListItemHovered(CEventListItemHovered*)
{
	playCue("ButtonOver");
	return false;
}

} // namespace quellbay
