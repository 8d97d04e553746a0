/*
 * Plays two hidden-object games in a real window, from the main menu through the level loading
 * scene to the game's prompt, and keeps pictures of them. The helpers hand made-up mouse and
 * control events straight to the scene, so no real pointer is involved. A click ends the prompt
 * before a test touches the objects. After that the tests wait on the game's own elapsed time
 * while passes run, so that a trail or burst is caught part way.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/minigames/GMiniGameHidden2Scene.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "tests/support/WindowWaits.h"
#include "tests/window/CGameWindowBed.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;

using korvix::test::runPassesUntil;

// Each part between slashes is looked up under the node found just before it. A missing part makes
// the node null, which ends the loop and is returned; an empty path gives back the root itself.
BaseNode* childAt(BaseNode* root, const std::string& path)
{
	std::stringstream parts(path);
	std::string part;
	while (root && std::getline(parts, part, '/'))
		root = root->findChild(NameId(part), 1);
	return root;
}

// A window pixel on an opaque part of the node.
bool opaquePixelOf(BaseNode* node, int& x, int& y)
{
	// Tries every second local unit from 1, so 1, 3, 5 and so on, row by row. A null node fails
	// the loop condition at once and gives false, with x and y left as they were.
	for (float ly = 1.f; node && ly < node->getBounds().Y; ly += 2.f) {
		for (float lx = 1.f; lx < node->getBounds().X; lx += 2.f) {
			irr::core::vector3df at(lx, ly, 0.f);
			node->getAbsoluteTransform().transformVect(at);
			// Floored before the hit test, so that the point tested is the very pixel handed back:
			// 210.7 is tested and returned as 210.
			at.set(std::floor(at.X), std::floor(at.Y), 0.f);
			if (node->findNodeAt(at)) {
				x = static_cast<int>(at.X);
				y = static_cast<int>(at.Y);
				return true;
			}
		}
	}
	return false;
}

void leftDown(SceneNode* scene, int x, int y)
{
	CScopedEvent<CEventSystemMouseLeftDown> event(x, y);
	scene->sendDown(ERM_SELF_THEN_DOWN, event.get());
}

// The scene gets the activation directly with the control as its source, so the button's place on
// the screen plays no part.
void press(SceneNode* scene, const char* path)
{
	CScopedEvent<CEventControlActivated> event(childAt(scene, path));
	scene->onEvent(event.get());
}

// The game of the level folder reached through the level loading scene,
// its prompt shown.
template <class TGame>
TGame* openThroughLoading(test::CGameWindowBed& bed, const char* levelName)
{
	SceneManager* scenes = bed.game()->getMainSceneManager();
	// The menu must have finished its transition before another scene is opened from it. Any wait
	// or cast that fails here ends in null, which the tests assert on.
	if (!runPassesUntil(bed.application(), [&] {
			SceneNode* active = scenes->getActiveScene();
			return active && active->isKindOf(EGT_MAIN_MENU_SCENE) && !scenes->isInTransition(active);
		}))
		return nullptr;
	auto* loading = nodeCast<GLoadingLevelScene>(scenes->getActiveScene()->openSceneFile(
		"scenes/LoadingLevelScene.kscn", false, NameId("NavFrom"), NameId("NavTo")));
	if (!loading)
		return nullptr;
	loading->setLevelName(levelName);
	if (!runPassesUntil(bed.application(), [&] {
			// Cast anew on every pass, because the active scene changes from the loading scene to
			// the game during the wait.
			auto* game = nodeCast<TGame>(scenes->getActiveScene());
			return game && game->getIntroPhase() == GMiniGameScene::EIP_PROMPT_SHOWN && game->getIntroPhaseTime() > 400;
		}))
		return nullptr;
	return nodeCast<TGame>(scenes->getActiveScene());
}

// The first game in a real window: its prompt, then a hint trail under way
// and a star burst at an object just found; the pictures kept to look at.
TEST(HiddenObjectGamesWindowTest, TheFirstGameShowsItsPromptAHintTrailAndABurst)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	auto* game = openThroughLoading<GMiniGameHiddenScene>(bed, "minigame_hidden1");
	ASSERT_TRUE(game) << "the game did not show its prompt";
	EXPECT_FALSE(bed.takeWindowShot("minigame_hidden1_prompt.png").empty());

	leftDown(game, 5, 5);
	ASSERT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	// The hint comes before the find, since the object to click is chosen as one that is not
	// hinted; finding it leaves the trail running.
	press(game, "Scene/UI/HintButton");
	BaseNode* objects = childAt(game, "Scene/Game/HitObjects");
	ASSERT_TRUE(objects && game->getHintedObject());
	// a burst at an object other than the hinted one
	BaseNode* found = objects->getChild(0) == game->getHintedObject() ? objects->getChild(1) : objects->getChild(0);
	int x = 0, y = 0;
	ASSERT_TRUE(opaquePixelOf(found, x, y));
	leftDown(game, x, y);
	EXPECT_EQ(objects->getChildCount(), 5u);
	auto* spawner = nodeCast<SpawnerNode>(childAt(game, "Scene/Game/BgObjects/FoundNode"));
	ASSERT_TRUE(spawner);
	const uint32_t foundAt = game->getElapsedTime();
	// Counted from the find: if it came at 1200, the wait ends on the first pass that reads 1650
	// or more. Both the burst and the trail must still be going then.
	ASSERT_TRUE(runPassesUntil(bed.application(), [&] { return game->getElapsedTime() >= foundAt + 450; }));
	EXPECT_GE(spawner->getChildCount(), 20u);
	EXPECT_TRUE(nodeCast<GPathMovableNode>(childAt(game, "Scene/Game/BgObjects/HintTrailNode"))->isMoving());
	EXPECT_FALSE(bed.takeWindowShot("minigame_hidden1_play.png").empty());
	bed.application()->closeDevice();
	bed.game()->shutdown();
}

// The second game: the preview of the wanted object and its trail circling
// it while the pointer rests on it.
TEST(HiddenObjectGamesWindowTest, TheSecondGameShowsThePreviewAndTheTrailOfTheWantedObject)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	auto* game = openThroughLoading<GMiniGameHidden2Scene>(bed, "minigame_hidden2");
	ASSERT_TRUE(game) << "the game did not show its prompt";
	leftDown(game, 5, 5);
	ASSERT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	int x = 0, y = 0;
	ASSERT_TRUE(opaquePixelOf(game->getSearchOrder()[0].get(), x, y));
	leftDown(game, x, y);
	ASSERT_EQ(game->getCurrentItem(), 1u);
	// Finding entry 0 moved the current item to 1, so entry 1 is now the wanted object and the one
	// the pointer has to rest on.
	ASSERT_TRUE(opaquePixelOf(game->getSearchOrder()[1].get(), x, y));
	CScopedEvent<CEventSystemMouseMove> move(x, y);
	game->sendDown(ERM_SELF_THEN_DOWN, move.get());
	auto* trail = nodeCast<GPathMovableNode>(childAt(game, "Scene/Game/BgObjects/HintTrailNode"));
	ASSERT_TRUE(trail && trail->isMoving());
	const uint32_t start = game->getElapsedTime();
	ASSERT_TRUE(runPassesUntil(bed.application(), [&] { return game->getElapsedTime() >= start + 700; }));
	EXPECT_FALSE(bed.takeWindowShot("minigame_hidden2_play.png").empty());
	bed.application()->closeDevice();
	bed.game()->shutdown();
}

} // namespace
} // namespace quellbay
