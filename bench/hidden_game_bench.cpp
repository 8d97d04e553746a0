// One update and render pass (10 ms of scene time through the main loop, null
// driver) of the first hidden-object game over the built assets: resting at
// play, and in its largest burst, the stars of an object just found flying
// while the hint trail and its sparks circle another and the hint sparkle
// glows on it.
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/SystemEvents.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/app/GBaseSceneNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GLevelPaths.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "game/minigames/GStarBurst.h"
#include "tests/game/support/CGameBed.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace korvix;
using quellbay::GMiniGameHiddenScene;

BaseNode* childAt(BaseNode* node, std::initializer_list<const char*> names)
{
	for (const char* name : names)
		node = node ? node->findChild(NameId(name), 1) : nullptr;
	return node;
}

// The game opened over a plain scene, its prompt passed: in play.
struct SHiddenGameRun
{
	SHiddenGameRun()
	{
		if (!Bed.init() || !Bed.loadSoundPack())
			return;
		quellbay::registerStartupNodeClasses(CNodeFactory::getInstance());
		CContentManager* content = Bed.game()->getContentManager();
		for (const char* file : {"atlases/Minigame2.xml", "atlases/Minigame4.xml", "atlases/MainMenu.xml"})
			hold(content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, file, true));
		hold(content->getContent(ECT_PARTICLE_COLLECTION, "scenes/ParticleCollection.xml", true));
		CContent* templates = content->getContent(ECT_SCENE_NODE, "scenes/TemplateCollection.kscn", true);
		hold(templates);
		Bed.game()->getMainSceneManager()->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(templates));
		auto below = CSmartPointer<quellbay::GBaseSceneNode>::adopt(new quellbay::GBaseSceneNode(ContentId(content, "")));
		Bed.game()->getMainSceneManager()->showScene(below.get(), NameId("NavTo"));
		Bed.advance(600);
		Game = CSmartPointer<GMiniGameHiddenScene>::adopt(
			content->loadScene<GMiniGameHiddenScene>("levels/minigame_hidden1/Level.kscn"));
		if (!Game || !Game->loadConfiguration("levels/minigame_hidden1/") ||
			!below->openScene(Game.get(), true, NameId("NavFrom"), NameId("NavTo")))
			return;
		Bed.advance(1000);
		CScopedEvent<CEventSystemMouseLeftDown> start(1, 1);
		Game->onClick(*start.get());
		Ready = Game->getIntroPhase() == quellbay::GMiniGameScene::EIP_PLAYING;
	}
	void hold(CContent* loaded)
	{
		Held.push_back(CSmartPointer<CContent>::adopt(loaded));
		Bed.game()->getContentManager()->addContent(loaded);
	}
	// A burst at one object without finding it, and the hint on another.
	void burstAndHint()
	{
		BaseNode* objects = childAt(Game.get(), {"Scene", "Game", "HitObjects"});
		auto* spawner = nodeCast<SpawnerNode>(childAt(Game.get(), {"Scene", "Game", "BgObjects", "FoundNode"}));
		quellbay::burstStarsAt(spawner, *objects->getChild(0));
		CScopedEvent<CEventControlActivated> hint(childAt(Game.get(), {"Scene", "UI", "HintButton"}));
		Game->onEvent(hint.get());
		// within the hint's countdown the trail is sent round again as the hint sent it
		auto* trail = nodeCast<quellbay::GPathMovableNode>(childAt(Game.get(), {"Scene", "Game", "BgObjects", "HintTrailNode"}));
		const quellbay::GLevelPath* path = Game->getHintPaths()->getRandomCarPath(Game->getHintedObject()->getName());
		if (trail && path && !trail->isMoving()) {
			std::vector<irr::core::vector2df> route;
			for (const quellbay::GLevelPathPoint& point : path->getPoints())
				route.emplace_back(point.X, point.Y);
			trail->start(route, NameId("HintFinished"), false, false);
		}
	}
	quellbay::test::CGameBed Bed;
	std::vector<CSmartPointer<CContent>> Held;
	CSmartPointer<GMiniGameHiddenScene> Game;
	bool Ready = false;
};

void BM_HiddenGameIdle(benchmark::State& state)
{
	SHiddenGameRun run;
	if (!run.Ready) {
		state.SkipWithError("the first hidden-object game did not open");
		return;
	}
	for (auto _ : state)
		run.Bed.advance(10);
}
BENCHMARK(BM_HiddenGameIdle)->Unit(benchmark::kMicrosecond);

void BM_HiddenGameBurstAndHint(benchmark::State& state)
{
	SHiddenGameRun run;
	if (!run.Ready) {
		state.SkipWithError("the first hidden-object game did not open");
		return;
	}
	// a new burst and hint each second of scene time, once the first is at its fullest
	run.burstAndHint();
	run.Bed.advance(300);
	int sinceBurst = 300;
	BaseNode* spawner = childAt(run.Game.get(), {"Scene", "Game", "BgObjects", "FoundNode"});
	for (auto _ : state) {
		if (sinceBurst >= 1000) {
			state.PauseTiming();
			run.Game->setIntroPhase(quellbay::GMiniGameScene::EIP_PLAYING);
			run.burstAndHint();
			sinceBurst = 0;
			state.ResumeTiming();
		}
		run.Bed.advance(10);
		sinceBurst += 10;
	}
	state.counters["stars"] = static_cast<double>(spawner->getChildCount());
}
BENCHMARK(BM_HiddenGameBurstAndHint)->Unit(benchmark::kMicrosecond);

} // namespace
