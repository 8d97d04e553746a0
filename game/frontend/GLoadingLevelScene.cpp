/*
 * Runs a small state machine from the tick: Stage names the next piece of work, and each stage
 * either sets its successor or answers false. LevelScene and PlayScreen carry what one stage
 * loaded to the stages after it. A mini game leaves the chain at identification and opens
 * directly, while an ordinary level goes on to the play screen. Entering the scene starts again at
 * the wait, and the level name has to be set before that wait is over, because the next stage
 * builds its path from it.
 */
#include "game/frontend/GLoadingLevelScene.h"

#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GPathComponent.h"
#include "game/play/GGamePlayScene.h"
#include "game/minigames/GMiniGameScene.h"

#include <algorithm>

namespace quellbay {

using namespace korvix;

namespace {

constexpr int32_t LevelSoundGroup = 2;

CContentManager* contentManager(const BaseNode* node)
{
	// The game's content manager is preferred; the fallback is the one the node's own id belongs
	// to.
	if (gGameApplication && gGameApplication->getContentManager())
		return gGameApplication->getContentManager();
	return node->getContentId().getOwner();
}

} // namespace

GLoadingLevelScene::GLoadingLevelScene(const ContentId& id, BaseNode* parent, INodeOwner* owner)
	: GBaseSceneNode(id, parent, owner)
{
}

GLoadingLevelScene::~GLoadingLevelScene() = default;

void GLoadingLevelScene::onLoaded()
{
	GBaseSceneNode::onLoaded();
	BaseNode* scene = findChild(NameId("Scene"), 1);
	ProgressBg = scene ? scene->findChild(NameId("ProgressBg"), 1) : nullptr;
	Progress = scene ? scene->findChild(NameId("Progress"), 1) : nullptr;
}

void GLoadingLevelScene::copyFrom(const BaseNode* source, INodeOwner* owner) { GBaseSceneNode::copyFrom(source, owner); }

bool GLoadingLevelScene::onActiveSceneChanged(CEventSceneActiveChanged* event)
{
	GBaseSceneNode::onActiveSceneChanged(event);
	if (event->getToScene() == this) {
		CApplication* application = findApplication();
		if (CSoundManager* sounds = application ? application->getSoundManager() : nullptr)
			sounds->stopGroup(LevelSoundGroup);
		// A target of 0 also pulls the bar back on a second visit: with 100 shown, the minimum of
		// 200 and 0 is 0.
		TargetProgress = 0;
		Stage = ES_WAITING;
		updateBar();
		return true;
	}
	return event->getFromScene() == this;
}

bool GLoadingLevelScene::onTick(uint32_t milliseconds)
{
	GBaseSceneNode::onTick(milliseconds);
	// The stage is made idle before the scenes are closed, so a failed stage is not run again by a
	// later tick.
	if (!runStage()) {
		Stage = ES_IDLE;
		closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
		return false;
	}
	// Updated after the stage, so the value it set is on the bar before the next stage starts its
	// work: the bar stands at 10 before the level file is loaded.
	updateBar();
	return true;
}

bool GLoadingLevelScene::runStage()
{
	switch (Stage) {
	case ES_WAITING:
		// Measured by the scene's active time rather than by counting ticks, and it has to exceed
		// 500 ms.
		if (getActiveTime() > WaitBeforeLoadingMs) {
			TargetProgress = 10;
			Stage = ES_LOAD_LEVEL;
		}
		return true;
	case ES_LOAD_LEVEL:
		return loadLevelScene();
	case ES_IDENTIFY_LEVEL:
		return identifyLevelScene();
	case ES_LOAD_PLAY_SCREEN:
		return loadPlayScreen();
	case ES_OPEN_PLAY_SCREEN:
		return openPlayScreen();
	// The idle stage ends up here and counts as success, so ticks after the opening change
	// nothing.
	default:
		return true;
	}
}

bool GLoadingLevelScene::loadLevelScene()
{
	// The name becomes a folder in a path, so it is checked before any path is built from it. A
	// level called "a1" is read from "levels/a1/Level.kscn".
	if (!isPlainPathComponent(LevelName)) {
		getLogger()->logWithSource("Unusable level name", LevelName.c_str(), ELL_ERROR);
		return false;
	}
	CContentManager* content = contentManager(this);
	// The assignment also replaces any level scene still held from an earlier attempt.
	LevelScene = CSmartPointer<BaseNode>::adopt(content ? content->loadScene(levelFolder() + "Level.kscn", false) : nullptr);
	if (!LevelScene) {
		getLogger()->logWithSource("Unable to load level scene", levelFolder().c_str(), ELL_ERROR);
		return false;
	}
	TargetProgress = 50;
	Stage = ES_IDENTIFY_LEVEL;
	return true;
}

bool GLoadingLevelScene::identifyLevelScene()
{
	if (!LevelScene)
		return false;
	if (LevelScene->isKindOf(EGT_GAME_LEVEL_SCENE)) {
		Stage = ES_LOAD_PLAY_SCREEN;
		TargetProgress = 60;
		return true;
	}
	if (auto* miniGame = nodeCast<GMiniGameScene>(LevelScene.get())) {
		// the game runs on its defaults without its configuration (logged)
		miniGame->loadConfiguration(levelFolder());
		// The local pointer keeps the mini game alive while the member is cleared, since miniGame
		// is a plain pointer. The stage and the members are settled before the opening call, and a
		// failed opening is reported as a failed stage.
		CSmartPointer<BaseNode> game = LevelScene;
		LevelScene = CSmartPointer<BaseNode>();
		TargetProgress = 100;
		Stage = ES_IDLE;
		return openScene(miniGame, true, NameId("NavFrom"), NameId("NavTo"));
	}
	getLogger()->logWithSource("Unable to identify level scene", levelFolder().c_str(), ELL_ERROR);
	return false;
}

bool GLoadingLevelScene::loadPlayScreen()
{
	CContentManager* content = contentManager(this);
	auto root = CSmartPointer<BaseNode>::adopt(content ? content->loadScene(PlayScreenFile, false) : nullptr);
	if (!root) {
		getLogger()->log("Unable to load GamePlayScene.kscn", ELL_ERROR);
		return false;
	}
	if (!root->isKindOf(EGT_GAME_PLAY_SCENE)) {
		getLogger()->log("Unable to identify GamePlayScene.kscn", ELL_ERROR);
		return false;
	}
	// The member has the wider SceneNode type; the kind test above is what permits openPlayScreen
	// to cast it to GGamePlayScene.
	PlayScreen = CSmartPointer<SceneNode>(nodeCast<SceneNode>(root.get()));
	if (!PlayScreen)
		return false;
	TargetProgress = 80;
	Stage = ES_OPEN_PLAY_SCREEN;
	return true;
}

bool GLoadingLevelScene::openPlayScreen()
{
	if (!PlayScreen || !LevelScene || !LevelScene->isKindOf(EGT_GAME_LEVEL_SCENE))
		return false;
	// Holds this scene through the opening call, because its members are still written afterwards.
	CSmartPointer<BaseNode> self(this);
	auto* playScreen = static_cast<GGamePlayScene*>(PlayScreen.get());
	// The level is bound first, and the play screen is opened only when that worked.
	const bool ok = playScreen->loadLevel(levelFolder(), static_cast<GGameLevelScene*>(LevelScene.get()));
	if (ok)
		openScene(playScreen, false, NameId("NavFrom"), NameId("NavTo"));
	else
		getLogger()->logWithSource("Unable to bind the level to the play screen", levelFolder().c_str(), ELL_ERROR);
	// Both references are dropped whether or not the binding worked, so a restart loads both
	// scenes anew.
	LevelScene = nullptr;
	PlayScreen = nullptr;
	TargetProgress = 100;
	Stage = ES_IDLE;
	return ok;
}

void GLoadingLevelScene::updateBar()
{
	if (TotalWeight == 0 || ShownProgress == TargetProgress)
		return;
	// the bar jumps to the stage's value
	ShownProgress = std::min(ShownProgress + TotalWeight, TargetProgress);
	if (!ProgressBg || !Progress)
		return;
	const irr::core::vector3df& full = ProgressBg->getBounds();
	// With a background 300 wide, the value 50 of 100 gives a bar 150 wide; height and depth
	// follow the background.
	Progress->setBounds(irr::core::vector3df(full.X * ShownProgress / TotalWeight, full.Y, full.Z));
	Progress->updateAbsoluteTransform();
}

} // namespace quellbay
