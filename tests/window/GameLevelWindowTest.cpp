#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/ListenerPriority.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/sound/CSoundPack.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/window/CGameWindowBed.h"

#include <chrono>
#include <gtest/gtest.h>
#include <irrlicht.h>

namespace quellbay {
namespace {

using namespace korvix;

template <class TConfiguration>
bool readInto(CApplication* application, TConfiguration* configuration, const std::string& path)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(application->getFileSystem()->createXMLReader(path));
	return reader && configuration->load(reader.get());
}

// The first level in a real window, its scene manager hung under a scene of
// the main one as the play screen hangs it: the picture is kept to look at.
TEST(GameLevelWindowTest, TheFirstLevelShowsItsPlaces)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	CApplication* application = bed.application();
	GGameApplication* game = bed.game();
	registerStartupNodeClasses(CNodeFactory::getInstance());
	application->getTextDictionary()->load("strings/Dictionary.xml");

	CContentManager* content = game->getContentManager();
	std::vector<CSmartPointer<CContent>> held;
	for (const char* atlas : {"atlases/Buildings.xml", "atlases/Env1.xml", "atlases/Env2.xml"})
		held.push_back(CSmartPointer<CContent>::adopt(content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlas, true)));
	auto pack = CSmartPointer<CContent>::adopt(content->getContent(ECT_SOUND_PACK, "sounds/SoundPack.xml", true));
	if (auto* sounds = dynamic_cast<CSoundPack*>(pack.get()))
		sounds->registerCues(application->getSoundManager());
	auto templates = CSmartPointer<CContent>::adopt(
		content->getContent(ECT_SCENE_NODE, "levels/common/TemplateCollection.kscn", true));
	SceneManager* levelScenes = game->getLevelSceneManager();
	levelScenes->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(templates.get()));
	ASSERT_TRUE(readInto(application, game->getBuildingsConfiguration(), "levels/common/BuildingsConfiguration.xml"));
	readInto(application, game->getUpgradesConfiguration(), "levels/common/UpgradesConfiguration.xml");
	auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	ASSERT_TRUE(readInto(application, configuration.get(), "levels/level2/LevelConfiguration.xml"));
	auto unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
	unlocks->build(game->getUpgradesConfiguration(), configuration.get(), 0);

	auto level = CSmartPointer<GGameLevelScene>::adopt(content->loadScene<GGameLevelScene>("levels/level2/Level.kscn", false));
	ASSERT_TRUE(level);
	level->setBuildingsConfiguration(game->getBuildingsConfiguration());
	level->setLevelConfiguration(configuration.get());
	level->setUnlockSet(unlocks.get());
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	ASSERT_TRUE(readInto(application, paths.get(), "levels/level2/LevelPaths.xml"));
	level->setLevelPaths(paths.get());

	// the play screen's stand-in: a plain scene holding the level's manager
	auto screen = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content, "")));
	screen->setBounds(irr::core::vector3df(1024, 768, 0));
	screen->addChild(levelScenes);
	application->addEventListener(levelScenes, ELP_SCENE_MANAGER);
	game->getMainSceneManager()->showScene(screen.get(), NameId("NoTransTo"));
	levelScenes->showScene(level.get(), NameId("NoTransTo"));
	// the market offers the hostel, the camping ground is broken, two workers are on the cafe
	auto place = [&](const char* name) { return asBuildingNode(level->getBuildingsNode()->findChild(NameId(name), 1)); };
	place("Place3")->setForSale(true);
	place("Place1")->setProblem(GBuildingNode::EP_BROKEN);
	place("Place5")->setWorkersText(2);
	EXPECT_TRUE(place("Place2")->getFeatureIcon(0)->isVisible()) << "the statue's spotlight is ready";
	// a camping ground goes up on the empty plot: the helicopter comes in, the site starts
	place("Place4")->setOwned(true);
	EXPECT_TRUE(level->build(place("Place4"), level->getBuildingsConfiguration()->find(NameId("Camping1"))));
	// the level's step on its scene's timers, as the play screen runs it: the traffic drives
	level->ITimerListener::setTimerManager(level->SceneNode::getTimerManager());
	const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
	while (application->isRunning() && std::chrono::steady_clock::now() < end)
		application->runPass();

	EXPECT_FALSE(bed.takeWindowShot("game_level2.png").empty());

	application->removeEventListener(levelScenes);
	levelScenes->showScene(nullptr);
	screen->removeChild(levelScenes);
	level = nullptr;
	game->shutdown();
}

} // namespace
} // namespace quellbay
