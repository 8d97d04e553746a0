/*
 * Runs the menu shown over a running level by matching the name of the pressed control to an
 * action. Resume, restart and main menu close scenes, while options, help and quit open a scene
 * file from here. Restart and main menu call leaveLevel() first, so the level scene manager is
 * empty and the level timers run again before the stack is closed.
 */
#include "game/play/GInGameMenuScene.h"

#include "engine/core/CTimerManager.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"

namespace quellbay {

using namespace korvix;

void leaveLevel()
{
	if (!gGameApplication)
		return;
	// Both managers are fetched and checked separately, so a missing scene manager does not keep
	// the timers from being enabled.
	if (SceneManager* level = gGameApplication->getLevelSceneManager())
		level->showScene(nullptr);
	if (CTimerManager* timers = gGameApplication->getLevelTimerManager())
		timers->setEnabled(true);
}

GInGameMenuScene::GInGameMenuScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
	setCloseOnEscEnter(true);
}

bool GInGameMenuScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	// True only when this menu is the scene being entered; leaving it gives false.
	return event->getToScene() == this;
}

bool GInGameMenuScene::onSceneTransitionFinished(CEventSceneTransitionFinished* event)
{
	GBaseSceneNode::onSceneTransitionFinished(event);
	return event->getToScene() == this;
}

bool GInGameMenuScene::onControlPressed(CEventControlActivated* event)
{
	GBaseSceneNode::onControlPressed(event);
	const BaseNode* control = event->getControl();
	// A missing control yields an empty name, which matches no button and ends in the false
	// branch.
	const NameId name = control ? control->getName() : NameId();
	if (name == NameId("ResumeButton")) {
		// The count is 0 here and 1 for restart, which has to get past the play screen as well.
		closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	} else if (name == NameId("RestartButton")) {
		leaveLevel();
		// past the play screen to the loading scene, which loads the level anew
		closeScenes(1, NameId("NavBackFrom"), NameId("NavBackTo"));
	} else if (name == NameId("OptionsButton")) {
		openSceneFile("scenes/OptionsScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	} else if (name == NameId("HelpButton")) {
		openSceneFile("scenes/HelpScene.kscn", true, NameId("NavFrom"), NameId("NavTo"));
	} else if (name == NameId("MainMenuButton")) {
		leaveLevel();
		closeToSceneType(EGT_MAIN_MENU_SCENE, NameId("NavBackFrom"), NameId("NavBackTo"));
	} else if (name == NameId("ExitGameButton")) {
		openSceneFile("scenes/QuitConfirmationScene.kscn", true, NameId("NoTransTo"), NameId("NavTo"));
	} else {
		return false;
	}
	return true;
}

} // namespace quellbay
