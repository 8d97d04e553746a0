// The first level of the built content on the null driver, every place built,
// owned and busy (features running, a buyer's period counting): one 50 ms tick
// of every place, one render pass of the level's scene manager, and the
// building tasks' steps.
// Counter: ticks or passes per second.
#include "engine/app/CApplication.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/core/CTimerManager.h"
#include "engine/video/CQuadBatch.h"
#include "engine/video/CVideoDevice.h"
#include "game/app/GGameApplication.h"
#include "game/main/GameStart.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GCleaningTask.h"
#include "game/field/GDemolitionTask.h"
#include "game/field/GRepairTask.h"
#include "game/field/GGameLevelScene.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CTemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <memory>
#include <vector>

using namespace korvix;
using namespace quellbay;

namespace {

template <class TConfiguration>
bool readInto(CApplication* application, TConfiguration* configuration, const std::string& path)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(application->getFileSystem()->createXMLReader(path));
	return reader && configuration->load(reader.get());
}

// The game headless with the first level shown and every place at work.
class CBusyLevel
{
public:
	CBusyLevel()
	{
		DataHome = std::make_unique<test::CScopedEnvironment>("XDG_DATA_HOME", Data.path().c_str());
		destroyProfileManager();
		SApplicationParameters parameters;
		parameters.WindowSystem = Windows.get();
		parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
		Profiles = CSmartPointer<CProfileManager>::adopt(
			new CProfileManager(Application->getFileSystem(), Application->getSettings()));
		Game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), Application.get()));
		if (!Game->init(BUILT_ASSETS_FOLDER))
			return;
		registerStartupNodeClasses(CNodeFactory::getInstance());
		CContentManager* content = Game->getContentManager();
		for (const char* atlas : {"atlases/Buildings.xml", "atlases/Env1.xml"})
			Held.push_back(CSmartPointer<CContent>::adopt(content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlas, true)));
		auto templates = CSmartPointer<CContent>::adopt(
			content->getContent(ECT_SCENE_NODE, "levels/common/TemplateCollection.kscn", true));
		SceneManager* scenes = Game->getLevelSceneManager();
		scenes->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(templates.get()));
		GBuildingsConfiguration* buildings = Game->getBuildingsConfiguration();
		readInto(Application.get(), buildings, "levels/common/BuildingsConfiguration.xml");
		readInto(Application.get(), Game->getUpgradesConfiguration(), "levels/common/UpgradesConfiguration.xml");
		auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
		readInto(Application.get(), configuration.get(), "levels/level1/LevelConfiguration.xml");
		auto unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
		unlocks->build(Game->getUpgradesConfiguration(), configuration.get(), 0);
		Level = CSmartPointer<GGameLevelScene>::adopt(content->loadScene<GGameLevelScene>("levels/level1/Level.kscn", false));
		if (!Level)
			return;
		Level->setBuildingsConfiguration(buildings);
		Level->setLevelConfiguration(configuration.get());
		Level->setUnlockSet(unlocks.get());
		scenes->showScene(Level.get(), NameId("NoTransTo"));
		const char* const built[] = {"Camping3", "Statue", "Hostel1", "Garden", "Cafe", "CityMall"};
		size_t i = 0;
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings()) {
			place->setOwned(true);
			place->setConfiguration(buildings->find(NameId(built[i++ % 6])), false);
			place->setProblem(0);
			place->activateFeature(0);
		}
		Level->getBuildings().front()->setForSale(true);
		// a letter over every building that may take one
		Level->recalculate();
		configuration->getModifierValues().CanReceiveMoneyLetters = true;
		for (size_t n = 0; n < Level->getBuildings().size(); ++n)
			sendGameEvent(Level.get(), new GLetterRequestEvent({}, {}, {10.f, 20.f}, {1e9f, 1e9f}));
	}
	~CBusyLevel()
	{
		if (Game)
			Game->shutdown();
		Level = nullptr;
		Game = nullptr;
		Profiles = nullptr;
		Application = nullptr;
	}

	test::CTemporaryFolder Data;
	std::unique_ptr<test::CScopedEnvironment> DataHome;
	CSmartPointer<test::CFakeWindowSystem> Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	CSmartPointer<test::CFakeClock> Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	CSmartPointer<CApplication> Application;
	CSmartPointer<CProfileManager> Profiles;
	CSmartPointer<GGameApplication> Game;
	CSmartPointer<GGameLevelScene> Level;
	std::vector<CSmartPointer<CContent>> Held;
};

void BM_PlaceTicks(benchmark::State& state)
{
	CBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	const std::vector<CSmartPointer<GBuildingNode>> places = bed.Level->getBuildings();
	for (auto _ : state) {
		for (const CSmartPointer<GBuildingNode>& place : places)
			place->onTick(GBuildingNode::TickIntervalMs);
	}
	state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaceTicks);

void BM_LevelRenderPass(benchmark::State& state)
{
	CBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	video::CVideoDevice* device = bed.Application->getVideoDevice();
	irr::video::IVideoDriver* driver = bed.Application->getVideoDriver();
	SceneManager* scenes = bed.Game->getLevelSceneManager();
	for (auto _ : state) {
		driver->beginScene(true, true, irr::video::SColor(0));
		scenes->render(device);
		if (video::CQuadBatch* batch = device->getQuadBatch())
			batch->flush();
		driver->endScene();
	}
	state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelRenderPass);

// Repairs and cleanings on the places and a demolition on the last, each a
// bus on the level's car path towards its place, all stepped by 20 ms; a job
// that ends starts again. Counter: steps of every task per second.
void BM_BuildingTaskSteps(benchmark::State& state)
{
	CBusyLevel bed;
	if (!bed.Level) {
		state.SkipWithError("the first level does not load");
		return;
	}
	GGameLevelScene* level = bed.Level.get();
	TemplateCollectionNode* templates = bed.Game->getLevelSceneManager()->getTemplateCollection();
	const std::vector<CSmartPointer<GBuildingNode>> places = level->getBuildings();
	auto startJob = [&](size_t index) -> CSmartPointer<GBuildingTask> {
		GBuildingNode* place = places[index].get();
		GLevelPaths* paths = level->getLevelPaths();
		GLevelPath* path = paths ? paths->getRandomCarPath(place->getName()) : nullptr;
		GBuildingTask* task = nullptr;
		if (index + 1 == places.size())
			task = new GDemolitionTask(level, place, level->getCargosNode(), templates, path);
		else if (index % 2)
			task = new GCleaningTask(level, place, level->getCargosNode(), templates, path, 1.f, 1);
		else
			task = new GRepairTask(level, place, level->getCargosNode(), templates, path, 1.f, 1);
		return CSmartPointer<GBuildingTask>::adopt(task);
	};
	std::vector<CSmartPointer<GBuildingTask>> tasks;
	for (size_t i = 0; i < places.size(); ++i)
		tasks.push_back(startJob(i));
	for (auto _ : state) {
		for (size_t i = 0; i < tasks.size(); ++i) {
			if (tasks[i]->update(20))
				continue;
			tasks[i]->leave();
			tasks[i] = startJob(i);
		}
	}
	for (const CSmartPointer<GBuildingTask>& task : tasks)
		task->leave();
	state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildingTaskSteps);

// One 20 ms tick of the level's scene timers: the level's step, the places'
// ticks and the random events.
void BM_LevelTick(benchmark::State& state)
{
	CBusyLevel bed;
	if (!bed.Level || !bed.Level->getSceneTimerManager()) {
		state.SkipWithError("the first level does not load");
		return;
	}
	CTimerManager* timers = bed.Level->getSceneTimerManager();
	state.counters["letters_shown"] = static_cast<double>(bed.Level->getLetters().size());
	for (auto _ : state)
		timers->update(GGameLevelScene::TickIntervalMs);
	state.counters["ticks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
		benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelTick);

} // namespace
