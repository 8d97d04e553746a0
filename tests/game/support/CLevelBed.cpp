/*
 * Prepares the game for running a level without its play screen. The constructor loads the shared
 * content and puts the level scene manager under a host scene of the main one. A test then gets a
 * level from loadLevel(), hands it to show() and looks up its buildings with place(). Only one
 * level is held at a time, and close() or the destructor lets it go.
 */
#include "tests/game/support/CLevelBed.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/field/GBuildingNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/level/GBuildingsConfiguration.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/level/GLevelConfiguration.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GLevelUnlockSet.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

namespace {

template <class TConfiguration>
bool readInto(CApplication* application, TConfiguration* configuration, const std::string& path)
{
	io::IFileSystem* files = application->getFileSystem();
	// A file that cannot be opened gives a null reader, which counts as a failed load just like
	// bad content.
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	return reader && configuration->load(reader.get());
}

} // namespace

CLevelBed::CLevelBed(const std::string& contentFolder) : CGameBed(contentFolder)
{
	EXPECT_TRUE(init());
	// Done before the first scene file is read below, as loading one needs the classes of its
	// nodes.
	registerStartupNodeClasses(CNodeFactory::getInstance());
	EXPECT_TRUE(application()->getTextDictionary()->load("strings/Dictionary.xml"));
	EXPECT_TRUE(loadSoundPack());
	CContentManager* content = game()->getContentManager();
	// An atlas that does not load is passed over without failing the test; the others are held
	// until the bed is destroyed.
	for (const char* atlas : {"atlases/Buildings.xml", "atlases/Env1.xml", "atlases/Env2.xml"})
		if (CContent* collection = content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, atlas, true))
			Held.push_back(CSmartPointer<CContent>::adopt(collection));
	auto templates = CSmartPointer<CContent>::adopt(
		content->getContent(ECT_SCENE_NODE, "levels/common/TemplateCollection.kscn", true));
	game()->getLevelSceneManager()->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(templates.get()));
	auto* buildings = game()->getBuildingsConfiguration();
	if (buildings)
		readInto(application(), buildings, "levels/common/BuildingsConfiguration.xml");
	if (GUpgradesConfiguration* upgrades = game()->getUpgradesConfiguration())
		readInto(application(), upgrades, "levels/common/UpgradesConfiguration.xml");
	// the play screen's stand-in: a plain scene of the main manager holds the level's, which then gets the
	// frame's input and is drawn with it
	Host = CSmartPointer<SceneNode>::adopt(new SceneNode(ContentId(content, "")));
	// The host is built in code, not read from a scene file, so its size has to be given here.
	Host->setBounds(irr::core::vector3df(1024, 768, 0));
	Host->addChild(game()->getLevelSceneManager());
	game()->getMainSceneManager()->showScene(Host.get(), NameId("NoTransTo"));
}

CLevelBed::~CLevelBed()
{
	// Runs before the base destructor shuts the game down, so the level scene manager still
	// exists. It is emptied first and then taken off the host, which this bed releases while the
	// game keeps the manager.
	close();
	if (Host)
		Host->removeChild(game()->getLevelSceneManager());
}

CSmartPointer<GGameLevelScene> CLevelBed::loadLevel(const std::string& folder)
{
	CContentManager* content = game()->getContentManager();
	auto scene = CSmartPointer<GGameLevelScene>::adopt(content->loadScene<GGameLevelScene>(folder + "/Level.kscn", false));
	auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	// The scene and its configuration are both required; either one missing ends the load with
	// null.
	if (!scene || !readInto(application(), configuration.get(), folder + "/LevelConfiguration.xml"))
		return CSmartPointer<GGameLevelScene>();
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	// The result is not checked: a folder whose paths do not load still gives a level, with the
	// paths object as it stands.
	readInto(application(), paths.get(), folder + "/LevelPaths.xml");
	scene->setBuildingsConfiguration(game()->getBuildingsConfiguration());
	scene->setLevelConfiguration(configuration.get());
	auto unlocks = CSmartPointer<GLevelUnlockSet>::adopt(new GLevelUnlockSet());
	// Needs the level configuration read above and the upgrades read by the constructor, so it
	// cannot move ahead of them.
	unlocks->build(game()->getUpgradesConfiguration(), configuration.get(), 0);
	scene->setUnlockSet(unlocks.get());
	scene->setLevelPaths(paths.get());
	scene->setPaused(false);
	return scene;
}

void CLevelBed::show(GGameLevelScene* level)
{
	// Held before time runs, so level() and place() already answer for the new level during the
	// frames below.
	Level = level;
	game()->getLevelSceneManager()->showScene(level, NameId("NoTransTo"));
	// Ten frames of 10 ms.
	advance(100);
}

void CLevelBed::close()
{
	// From here on place() answers null. With no level shown the rest does no more than empty the
	// manager again, so a test may call this before the destructor does.
	Level = nullptr;
	SceneManager* scenes = game() ? game()->getLevelSceneManager() : nullptr;
	if (!scenes)
		return;
	scenes->showScene(nullptr);
	scenes->drainEvents();
}

GBuildingNode* CLevelBed::place(const std::string& name) const
{
	BaseNode* buildings = Level ? Level->getBuildingsNode() : nullptr;
	return buildings ? asBuildingNode(buildings->findChild(NameId(name), 1)) : nullptr;
}

} // namespace quellbay::test
