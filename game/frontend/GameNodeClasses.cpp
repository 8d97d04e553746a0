/*
 * Ties the class names that scene files use to functions that create the nodes, and hands these
 * pairs to a node factory. The pairs stand in two fixed tables, one for the classes registered
 * before the first scene and one for those the start-up loading adds. Each table is built inside
 * its getter on the first call and stays the same afterwards, so the getters can be called at any
 * time and in any order. The two register functions differ only in the table they pass on: both go
 * through one shared loop, which keeps the table's order.
 */
#include "game/frontend/GameNodeClasses.h"

#include "game/actors/GBaloonNode.h"
#include "game/actors/GBirdNode.h"
#include "game/actors/GCarNode.h"
#include "game/actors/GCircularBirdNode.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GFireworkNode.h"
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GLakeWaveNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/actors/GPedestrianNode.h"
#include "game/actors/GPicEffectNode.h"
#include "game/actors/GRectangleNode.h"
#include "game/actors/GSelectGridNode.h"
#include "game/actors/GShieldEffectNode.h"
#include "game/actors/GShieldStarNode.h"
#include "game/actors/GSpiralMovableNode.h"
#include "game/actors/GTextTrailNode.h"
#include "game/actors/GWeatherParticlesNode.h"
#include "game/actors/OnceSpawnerNode.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"

#include "game/frontend/GAchievementsScene.h"
#include "game/frontend/GComicsScene.h"
#include "game/frontend/GCreditsScene.h"
#include "game/frontend/GDebugStatsScene.h"
#include "game/frontend/GIntroScene.h"
#include "game/frontend/GLoadingLevelScene.h"
#include "game/frontend/GLogosScene.h"
#include "game/frontend/GMainMenuBikeNode.h"
#include "game/frontend/GMainMenuCarNode.h"
#include "game/frontend/GMainMenuCloudNode.h"
#include "game/frontend/GMainMenuPedestrianNode.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/GMapLocationButton.h"
#include "game/frontend/GMapScene.h"
#include "game/frontend/GOptionsScene.h"
#include "game/frontend/GQuitConfirmationScene.h"
#include "game/frontend/GSelectPlayerInputNameScene.h"
#include "game/frontend/GSelectPlayerScene.h"
#include "game/frontend/GShopButton.h"
#include "game/frontend/GShopScene.h"
#include "game/play/GGamePlayScene.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "game/minigames/GMiniGameAuctionScene.h"
#include "game/minigames/GMiniGameHidden2Scene.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "game/play/GAchievementUnlockedScene.h"
#include "game/play/GHelpScene.h"
#include "game/play/GInGameMenuScene.h"
#include "game/play/GLevelCompletedScene.h"
#include "game/play/GLevelObjectivesScene.h"

namespace quellbay {

using namespace korvix;

namespace {

// one creator for both tables' rows of the class
constexpr NodeCreator RectangleNodeCreator = &createNodeOfClass<GRectangleNode>;

// Takes the table as a parameter so that both public functions share one null check and one loop.
// It keeps nothing itself: whatever is registered lives in the factory, and a second call with the
// same table hands over the same rows again.
void registerAll(CNodeFactory* factory, const std::vector<SGameNodeClass>& classes)
{
	// Without a factory the call ends quietly and registers nothing; the caller gets no sign of
	// it, since the function returns nothing.
	if (!factory)
		return;
	// Rows go to the factory one by one from first to last, so the order of the table is the order
	// of registration. A new class needs only a row in a table; this loop stays as it is.
	for (const SGameNodeClass& nodeClass : classes)
		factory->registerNode(nodeClass.Name, nodeClass.Creator);
}

} // namespace

// The one table of the game's node classes. A row joins with its class, in
// this order: "GDebugStatsScene", "GLogosScene", "GIntroScene",
// "GQuitConfirmationScene", "GRectangleNode".
const std::vector<SGameNodeClass>& getApplicationNodeClasses()
{
	// A local static is built once, when the function is first called, and C++ guards that first
	// call against threads entering together. No other file's static initialisation has to run
	// first for the rows to be there. The names are string literals, so the raw pointers kept in
	// the rows stay valid for the whole run.
	static const std::vector<SGameNodeClass> classes = {
		{L"GDebugStatsScene", &createNodeOfClass<GDebugStatsScene>},
		{L"GLogosScene", &createNodeOfClass<GLogosScene>},
		{L"GIntroScene", &createNodeOfClass<GIntroScene>},
		{L"GQuitConfirmationScene", &createNodeOfClass<GQuitConfirmationScene>},
		{L"GRectangleNode", RectangleNodeCreator},
	};
	// Handing out a reference to the static is sound because the vector outlives the call; callers
	// share this one vector and, as it is const, cannot add rows through it.
	return classes;
}

// In this order, each joining with its class: "GMainMenuScene",
// "GMainMenuPedestrianNode", "GMainMenuCarNode", "GMainMenuBikeNode",
// "GMainMenuCloudNode", "GSelectPlayerScene", "GSelectPlayerInputNameScene",
// "GShopButton", "GShopScene", "GMapLocationButton", "GMapScene",
// "GComicsScene", "GLoadingLevelScene", "GGamePlayScene",
// "GLevelObjectivesScene", "GEllipseSectorNode", "GRectangleNode",
// "GLevelCompletedScene", "GAchievementUnlockedScene", "GAchievementsScene",
// "GHelpScene", "GCreditsScene", "GInGameMenuScene", "GOptionsScene",
// "GMiniCompletedScene", "GMiniGameHiddenScene", "GMiniGameHidden2Scene",
// "GMiniGameAuctionScene", "GBuildingNode", "GGameLevelScene",
// "GPathMovableNode", "GSpiralMovableNode", "GBaloonNode", "GPicEffectNode",
// "GShieldStarNode", "GShieldEffectNode", "GLakeWaveNode", "GBirdNode",
// "GCircularBirdNode", "GCarNode", "GPedestrianNode", "GTextTrailNode",
// "GFireworkNode", "OnceSpawnerNode", "GHOHintParticlesNode",
// "GWeatherParticlesNode", "GSelectGridNode".
const std::vector<SGameNodeClass>& getStartupNodeClasses()
{
	// Each row names its class as a template argument, which is why the class headers are included
	// at the top: a new row needs its include as well. The name is separate text that the compiler
	// does not compare with the class, so a misspelt one still builds and the class is then
	// registered under the wrong name. "GRectangleNode" is in the other table too; a factory given
	// both tables receives that name twice, with the same creator each time.
	static const std::vector<SGameNodeClass> classes = {
		{L"GMainMenuScene", &createNodeOfClass<GMainMenuScene>},
		{L"GMainMenuPedestrianNode", &createNodeOfClass<GMainMenuPedestrianNode>},
		{L"GMainMenuCarNode", &createNodeOfClass<GMainMenuCarNode>},
		{L"GMainMenuBikeNode", &createNodeOfClass<GMainMenuBikeNode>},
		{L"GMainMenuCloudNode", &createNodeOfClass<GMainMenuCloudNode>},
		{L"GSelectPlayerScene", &createNodeOfClass<GSelectPlayerScene>},
		{L"GSelectPlayerInputNameScene", &createNodeOfClass<GSelectPlayerInputNameScene>},
		{L"GShopButton", &createNodeOfClass<GShopButton>},
		{L"GShopScene", &createNodeOfClass<GShopScene>},
		{L"GMapLocationButton", &createNodeOfClass<GMapLocationButton>},
		{L"GMapScene", &createNodeOfClass<GMapScene>},
		{L"GComicsScene", &createNodeOfClass<GComicsScene>},
		{L"GLoadingLevelScene", &createNodeOfClass<GLoadingLevelScene>},
		{L"GGamePlayScene", &createNodeOfClass<GGamePlayScene>},
		{L"GLevelObjectivesScene", &createNodeOfClass<GLevelObjectivesScene>},
		{L"GEllipseSectorNode", &createNodeOfClass<GEllipseSectorNode>},
		{L"GRectangleNode", RectangleNodeCreator},
		{L"GLevelCompletedScene", &createNodeOfClass<GLevelCompletedScene>},
		{L"GAchievementUnlockedScene", &createNodeOfClass<GAchievementUnlockedScene>},
		{L"GAchievementsScene", &createNodeOfClass<GAchievementsScene>},
		{L"GHelpScene", &createNodeOfClass<GHelpScene>},
		{L"GCreditsScene", &createNodeOfClass<GCreditsScene>},
		{L"GInGameMenuScene", &createNodeOfClass<GInGameMenuScene>},
		{L"GOptionsScene", &createNodeOfClass<GOptionsScene>},
		{L"GMiniCompletedScene", &createNodeOfClass<GMiniCompletedScene>},
		{L"GMiniGameHiddenScene", &createNodeOfClass<GMiniGameHiddenScene>},
		{L"GMiniGameHidden2Scene", &createNodeOfClass<GMiniGameHidden2Scene>},
		{L"GMiniGameAuctionScene", &createNodeOfClass<GMiniGameAuctionScene>},
		{L"GBuildingNode", &createNodeOfClass<GBuildingNode>},
		{L"GGameLevelScene", &createNodeOfClass<GGameLevelScene>},
		{L"GPathMovableNode", &createNodeOfClass<GPathMovableNode>},
		{L"GSpiralMovableNode", &createNodeOfClass<GSpiralMovableNode>},
		{L"GBaloonNode", &createNodeOfClass<GBaloonNode>},
		{L"GPicEffectNode", &createNodeOfClass<GPicEffectNode>},
		{L"GShieldStarNode", &createNodeOfClass<GShieldStarNode>},
		{L"GShieldEffectNode", &createNodeOfClass<GShieldEffectNode>},
		{L"GLakeWaveNode", &createNodeOfClass<GLakeWaveNode>},
		{L"GBirdNode", &createNodeOfClass<GBirdNode>},
		{L"GCircularBirdNode", &createNodeOfClass<GCircularBirdNode>},
		{L"GCarNode", &createNodeOfClass<GCarNode>},
		{L"GPedestrianNode", &createNodeOfClass<GPedestrianNode>},
		{L"GTextTrailNode", &createNodeOfClass<GTextTrailNode>},
		{L"GFireworkNode", &createNodeOfClass<GFireworkNode>},
		{L"OnceSpawnerNode", &createNodeOfClass<OnceSpawnerNode>},
		{L"GHOHintParticlesNode", &createNodeOfClass<GHOHintParticlesNode>},
		{L"GWeatherParticlesNode", &createNodeOfClass<GWeatherParticlesNode>},
		{L"GSelectGridNode", &createNodeOfClass<GSelectGridNode>},
	};
	// As with the other table, the reference stays valid after the return and later calls give the
	// same vector without building it again.
	return classes;
}

// Covers only the short table; a scene file that uses a class from the longer one needs the
// start-up registration as well.
void registerApplicationNodeClasses(CNodeFactory* factory) { registerAll(factory, getApplicationNodeClasses()); }

// Does not include the application's table: apart from "GRectangleNode", the classes listed there
// reach the factory only through the other function.
void registerStartupNodeClasses(CNodeFactory* factory) { registerAll(factory, getStartupNodeClasses()); }

} // namespace quellbay
