/*
 * Prepares the game for running a level inside its play screen. The constructor loads the shared
 * content, makes a player and shows a plain scene for the play screen to open over. start() then
 * loads the screen and the level, binds one to the other, opens the screen and lets its transition
 * run. The destructor empties both scene managers while the game still exists.
 */
#include "tests/game/support/CPlayScreenBed.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GUpgradesConfiguration.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

namespace {

template <class TConfiguration>
void readInto(CApplication* application, TConfiguration* configuration, const std::string& path)
{
	auto reader = CSmartPointer<io::IXMLReader>::adopt(application->getFileSystem()->createXMLReader(path));
	// A failure is reported with the path but does not stop the constructor, so later checks may
	// fail because of it.
	EXPECT_TRUE(reader && configuration->load(reader.get())) << path;
}

} // namespace

CPlayScreenBed::CPlayScreenBed(const std::string& contentFolder) : CGameBed(contentFolder)
{
	EXPECT_TRUE(init());
	registerStartupNodeClasses(CNodeFactory::getInstance());
	EXPECT_TRUE(application()->getTextDictionary()->load("strings/Dictionary.xml"));
	EXPECT_TRUE(loadSoundPack());
	CContentManager* content = game()->getContentManager();
	for (const char* atlas : {"atlases/MainMenu.xml", "atlases/ObjMenu.xml", "atlases/Buildings.xml", "atlases/Env1.xml",
			 "atlases/GameMenu.xml"})
		if (CContent* collection = content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlas, true))
			Held.push_back(CSmartPointer<CContent>::adopt(collection));
	// Each manager gets its own collection: the main one for the screens, the level one for what
	// stands in the level.
	const std::pair<SceneManager*, const char*> templates[] = {
		{game()->getMainSceneManager(), "scenes/TemplateCollection.kscn"},
		{game()->getLevelSceneManager(), "levels/common/TemplateCollection.kscn"}};
	for (const auto& [scenes, path] : templates) {
		auto collection = CSmartPointer<CContent>::adopt(content->getContent(ECT_SCENE_NODE, path, true));
		scenes->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(collection.get()));
	}
	readInto(application(), game()->getBuildingsConfiguration(), "levels/common/BuildingsConfiguration.xml");
	readInto(application(), game()->getUpgradesConfiguration(), "levels/common/UpgradesConfiguration.xml");
	CProfileManager* profiles = getProfileManager();
	profiles->addProfile(L"Marina");
	// The new profile is taken to be the last in the list; when it is the only one, its index is
	// 0.
	profiles->setActiveProfile(profiles->getProfileCount() - 1);
	// A plain pointer, not a held reference: the profile belongs to the manager.
	Player = profiles->getActiveProfile();
	// as a new game starts the first level
	Player->setInt("LevelIndex", 0);
	StandIn = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content, "")));
	StandIn->setBounds(irr::core::vector3df(1024, 768, 0));
	game()->getMainSceneManager()->showScene(StandIn.get(), NameId("NoTransTo"));
	advance(20);
}

CPlayScreenBed::~CPlayScreenBed()
{
	// The bed's own reference goes first, then each manager drops its scenes and handles what that
	// left in its queue.
	PlayScreen = nullptr;
	if (!game())
		return;
	for (SceneManager* scenes : {game()->getMainSceneManager(), game()->getLevelSceneManager()}) {
		if (!scenes)
			continue;
		scenes->showScene(nullptr);
		scenes->drainEvents();
	}
}

CSmartPointer<GGamePlayScene> CPlayScreenBed::loadPlayScreen()
{
	return CSmartPointer<GGamePlayScene>::adopt(
		game()->getContentManager()->loadScene<GGamePlayScene>("scenes/GamePlayScene.kscn", false));
}

CSmartPointer<GGameLevelScene> CPlayScreenBed::loadLevelScene(const std::string& folder)
{
	// The folder is joined to the file name as it is, so it must end with a slash:
	// "levels/level2/" gives "levels/level2/Level.kscn". CLevelBed::loadLevel adds the slash
	// itself and takes the folder without one.
	return CSmartPointer<GGameLevelScene>::adopt(
		game()->getContentManager()->loadScene<GGameLevelScene>(folder + "Level.kscn", false));
}

GGamePlayScene* CPlayScreenBed::start(const std::string& folder, bool closeObjectives)
{
	PlayScreen = loadPlayScreen();
	CSmartPointer<GGameLevelScene> level = loadLevelScene(folder);
	// The level is bound before the screen is opened, so the screen's first frames already have
	// it.
	if (!PlayScreen || !level || !PlayScreen->loadLevel(folder, level.get()))
		return nullptr;
	if (!StandIn->openScene(PlayScreen.get(), false, NameId("NavFrom"), NameId("NavTo")))
		return nullptr;
	// Thirty frames of 10 ms, for the opening transition.
	advance(300);
	if (closeObjectives)
		closeDialog();
	return PlayScreen.get();
}

void CPlayScreenBed::closeDialog()
{
	// The wait below is bounded: at most 100 steps of 10 ms, after which the close is tried
	// anyway.
	SceneManager* scenes = game()->getMainSceneManager();
	// a dialog still opening does not close
	for (int waited = 0; waited < 1000 && scenes->getActiveScene() && scenes->isInTransition(scenes->getActiveScene()); waited += 10)
		advance(10);
	// With the play screen itself on top there is nothing to close, and only the time below
	// passes.
	if (SceneNode* active = scenes->getActiveScene())
		if (active != PlayScreen.get())
			active->closeScenes(0, NameId("NavBackFrom"), NameId("NavBackTo"));
	// Lets the closing transition run, so the play screen is on top again for the caller.
	advance(600);
}

} // namespace quellbay::test
