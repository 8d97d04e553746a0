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
#include "game/frontend/GMapScene.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelUnlockSet.h"
#include "game/level/GUpgradesConfiguration.h"
#include "tests/support/WindowWaits.h"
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

// The start-up content a level needs in a real window: node classes,
// dictionary, the level atlases, the sound pack, the level templates and the
// buildings and upgrades configurations.
class CLevelWindowContent
{
public:
	explicit CLevelWindowContent(test::CGameWindowBed& bed) : Bed(bed)
	{
		CApplication* application = bed.application();
		GGameApplication* game = bed.game();
		registerStartupNodeClasses(CNodeFactory::getInstance());
		application->getTextDictionary()->load("strings/Dictionary.xml");
		CContentManager* content = game->getContentManager();
		for (const char* atlas : {"atlases/Buildings.xml", "atlases/Env1.xml", "atlases/Env2.xml"})
			Held.push_back(CSmartPointer<CContent>::adopt(content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlas, true)));
		Held.push_back(CSmartPointer<CContent>::adopt(content->getContent(ECT_SOUND_PACK, "sounds/SoundPack.xml", true)));
		if (auto* sounds = dynamic_cast<CSoundPack*>(Held.back().get()))
			sounds->registerCues(application->getSoundManager());
		Held.push_back(CSmartPointer<CContent>::adopt(
			content->getContent(ECT_SCENE_NODE, "levels/common/TemplateCollection.kscn", true)));
		game->getLevelSceneManager()->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(Held.back().get()));
		Ready = readInto(application, game->getBuildingsConfiguration(), "levels/common/BuildingsConfiguration.xml") &&
			readInto(application, game->getUpgradesConfiguration(), "levels/common/UpgradesConfiguration.xml");
		Screen = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content, "")));
		Screen->setBounds(irr::core::vector3df(1024, 768, 0));
		// the play screen's stand-in: a plain scene holding the level's manager
		SceneManager* levelScenes = game->getLevelSceneManager();
		Screen->addChild(levelScenes);
		application->addEventListener(levelScenes, ELP_SCENE_MANAGER);
		game->getMainSceneManager()->showScene(Screen.get(), NameId("NoTransTo"));
	}

	~CLevelWindowContent()
	{
		SceneManager* levelScenes = Bed.game()->getLevelSceneManager();
		Bed.application()->removeEventListener(levelScenes);
		levelScenes->showScene(nullptr);
		Screen->removeChild(levelScenes);
		Level = nullptr;
		Bed.game()->shutdown();
	}

	bool isReady() const { return Ready; }

	// The level of a folder ("levels/level2/") shown alone, as the play screen
	// binds it at the location index given; null when a file does not load.
	GGameLevelScene* show(const std::string& folder, int32_t levelIndex)
	{
		CApplication* application = Bed.application();
		GGameApplication* game = Bed.game();
		SceneManager* levelScenes = game->getLevelSceneManager();
		levelScenes->showScene(nullptr);
		Level = nullptr;
		Configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
		Paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
		Unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
		if (!readInto(application, Configuration.get(), folder + "LevelConfiguration.xml") ||
			!readInto(application, Paths.get(), folder + "LevelPaths.xml"))
			return nullptr;
		Unlocks->build(game->getUpgradesConfiguration(), Configuration.get(), levelIndex);
		Level = CSmartPointer<GGameLevelScene>::adopt(
			game->getContentManager()->loadScene<GGameLevelScene>(folder + "Level.kscn", false));
		if (!Level)
			return nullptr;
		Level->setBuildingsConfiguration(game->getBuildingsConfiguration());
		Level->setLevelConfiguration(Configuration.get());
		Level->setUnlockSet(Unlocks.get());
		Level->setLevelPaths(Paths.get());
		levelScenes->showScene(Level.get(), NameId("NoTransTo"));
		// the level's step on its scene's timers, as the play screen runs it: the traffic drives
		Level->ITimerListener::setTimerManager(Level->SceneNode::getTimerManager());
		return Level.get();
	}

	void runFor(std::chrono::milliseconds time)
	{
		const auto end = std::chrono::steady_clock::now() + time;
		while (Bed.application()->isRunning() && std::chrono::steady_clock::now() < end)
			Bed.application()->runPass();
	}

private:
	test::CGameWindowBed& Bed;
	std::vector<CSmartPointer<CContent>> Held;
	CSmartPointer<SceneNode> Screen;
	CSmartPointer<GLevelConfiguration> Configuration;
	CSmartPointer<GLevelPaths> Paths;
	CSmartPointer<GLevelUnlockSet> Unlocks;
	CSmartPointer<GGameLevelScene> Level;
	bool Ready = false;
};

// The second level in a real window, its scene manager hung under a scene of
// the main one as the play screen hangs it: the picture is kept to look at.
TEST(GameLevelWindowTest, TheSecondLevelShowsItsPlaces)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	CLevelWindowContent content(bed);
	ASSERT_TRUE(content.isReady());
	GGameLevelScene* level = content.show("levels/level2/", 0);
	ASSERT_TRUE(level);
	// the market offers the hostel, the camping ground is broken, two workers are on the cafe
	auto place = [&](const char* name) { return asBuildingNode(level->getBuildingsNode()->findChild(NameId(name), 1)); };
	place("Place3")->setForSale(true);
	place("Place1")->setProblem(GBuildingNode::EP_BROKEN);
	place("Place5")->setWorkersText(2);
	EXPECT_TRUE(place("Place2")->getFeatureIcon(0)->isVisible()) << "the statue's spotlight is ready";
	// a camping ground goes up on the empty plot: the helicopter comes in, the site starts
	place("Place4")->setOwned(true);
	EXPECT_TRUE(level->build(place("Place4"), level->getBuildingsConfiguration()->find(NameId("Camping1"))));
	content.runFor(std::chrono::seconds(3));
	EXPECT_FALSE(bed.takeWindowShot("game_level2.png").empty());
}

// The ground of each setting, as its picture draws it.
irr::video::SColor groundOfSetting(int32_t setting)
{
	switch (setting) {
	case 2: return irr::video::SColor(255, 0xE2, 0xC2, 0x7E);
	case 3: return irr::video::SColor(255, 0x8F, 0xA8, 0x4A);
	case 4: return irr::video::SColor(255, 0xEA, 0xF2, 0xF8);
	default: return irr::video::SColor(255, 0x5D, 0xBB, 0x63);
	}
}

// Every level folder of the map drawn a moment after it starts, one picture
// each to look at: the bay along the top and the ground of its setting under
// most of the field, whatever stands on it.
TEST(GameLevelWindowTest, EveryLevelDrawsItsField)
{
	test::CGameWindowBed bed;
	ASSERT_TRUE(bed.start());
	CLevelWindowContent content(bed);
	ASSERT_TRUE(content.isReady());
	int shown = 0;
	for (int number = 1; number <= 21; ++number) {
		const std::string folder = "levels/level" + std::to_string(number) + "/";
		if (!bed.application()->getFileSystem()->fileExists(folder + "Level.kscn"))
			continue;
		SCOPED_TRACE(folder);
		GGameLevelScene* level = content.show(folder, GMapScene::locationOfObligatoryLevel(number));
		ASSERT_TRUE(level);
		const int32_t setting = level->getLevelConfiguration()->getSettingIndex();
		content.runFor(std::chrono::milliseconds(800));
		const std::string shot = bed.takeWindowShot("level_" + std::to_string(number) + ".png");
		ASSERT_FALSE(shot.empty());
		auto picture = korvix::test::loadPicture(bed.application(), shot);
		ASSERT_TRUE(picture);
		irr::video::IImage* pixels = picture->getImage();
		int sea = 0, ground = 0, samples = 0;
		for (int x = 16; x < 1024; x += 64) {
			const irr::video::SColor top = pixels->getPixel(x, 40);
			sea += top.getBlue() > top.getRed() + 60 ? 1 : 0;
			for (int y = 230; y < 540; y += 40, ++samples)
				ground += korvix::test::isNearColour(pixels->getPixel(x, y), groundOfSetting(setting), 24) ? 1 : 0;
		}
		EXPECT_GE(sea, 12) << "the bay along the top";
		EXPECT_GE(ground * 3, samples) << "the ground of setting " << setting;
		++shown;
	}
	EXPECT_GE(shown, 2);
}

} // namespace
} // namespace quellbay
