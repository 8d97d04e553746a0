/*
 * Sets up a started game for front-end tests and gives them short ways to open scenes, press
 * controls and look up nodes. The constructor replaces the application of the base bed with one
 * that records opened addresses, then loads what scenes rely on. A test first shows a scene alone,
 * then opens others over it; the helpers that change scenes also advance the clock by 600 ms so
 * that the transition is over when they return.
 */
#include "tests/game/frontend/FrontEndFixtures.h"

#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/core/CScopedEvent.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/State.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "game/main/GameStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace quellbay::test {

using namespace korvix;

CFrontEndBed::CFrontEndBed(const std::string& contentFolder) : CGameBed(contentFolder)
{
	// the bed's application and game, made again on the recording shell
	Game = nullptr;
	// The game went first, then the profiles, then the application: both were built on the
	// application, so it is released last.
	Profiles = nullptr;
	Application = nullptr;
	SApplicationParameters parameters;
	parameters.WindowSystem = Windows.get();
	parameters.Clock = Clock.get();
	auto shell = CSmartPointer<CRecordingShellApplication>::adopt(new CRecordingShellApplication(parameters));
	Shell = shell.get();
	// Application takes a reference of its own, since the one in shell ends with this constructor.
	// Shell stays a plain pointer and is valid as long as Application holds the object.
	Application = CSmartPointer<CApplication>(shell.get());
	Profiles = CSmartPointer<CProfileManager>::adopt(
		new CProfileManager(Application->getFileSystem(), Application->getSettings()));
	Game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), Application.get()));
	EXPECT_TRUE(init());
	// The classes must be known to the factory before the scene files below are read, as nodes are
	// made from the type names in them.
	registerStartupNodeClasses(CNodeFactory::getInstance());
	EXPECT_TRUE(loadSoundPack());
	auto templates = CSmartPointer<CContent>::adopt(
		game()->getContentManager()->getContent(ECT_SCENE_NODE, "scenes/TemplateCollection.kscn", true));
	game()->getMainSceneManager()->setTemplateCollection(dynamic_cast<TemplateCollectionNode*>(templates.get()));
	// the start-up atlases that pictures named by path come from, held as the
	// start-up holds them, so that a scene's release of unused content keeps them
	for (const char* collection : {"atlases/MainMenu.xml", "atlases/MapMenu.xml"}) {
		auto atlas = CSmartPointer<CContent>::adopt(
			game()->getContentManager()->getContent(ECT_ATLAS_TEXTURE_COLLECTION, collection, true));
		game()->getContentManager()->addContent(atlas.get());
		Atlases.push_back(atlas);
	}
}

// Relies on addProfile appending, so that the last index is the new player's.
CProfile* CFrontEndBed::addActivePlayer(const std::wstring& name)
{
	CProfileManager* profiles = getProfileManager();
	profiles->addProfile(name);
	profiles->setActiveProfile(profiles->getProfileCount() - 1);
	return profiles->getActiveProfile();
}

SceneNode* CFrontEndBed::open(const std::string& path, bool keepBelow)
{
	SceneNode* active = game()->getMainSceneManager()->getActiveScene();
	SceneNode* opened = active ? active->openSceneFile(path, keepBelow, NameId("NavFrom"), NameId("NavTo")) : nullptr;
	advance(600);
	return opened;
}

void CFrontEndBed::showAlone(SceneNode* scene)
{
	game()->getMainSceneManager()->showScene(scene, NameId("NavTo"));
	advance(600);
}

// Hands the event straight to the scene, past the mouse and the hit test, and returns whether the
// scene took it. A control that is not found is reported as a failure with its path.
bool CFrontEndBed::press(SceneNode* scene, const std::string& path)
{
	BaseNode* control = childAt(scene, path);
	EXPECT_TRUE(control) << path;
	CScopedEvent<CEventControlActivated> event(control);
	return scene->onEvent(event.get());
}

bool CFrontEndBed::keyUpAt(SceneNode* scene, int keyCode)
{
	CScopedEvent<CEventSystemKeyUp> event(0, keyCode, false, false);
	return scene->onEvent(event.get());
}

void CFrontEndBed::clickLayout(int x, int y)
{
	const irr::core::vector3df position = game()->getMainSceneManager()->getPosition();
	const irr::core::vector3df scale = game()->getMainSceneManager()->getScale();
	// With the scene manager at x 10 and a scale of 0.5, layout x 100 becomes window x 60;
	// fractions are cut off.
	const int windowX = static_cast<int>(position.X + x * scale.X);
	const int windowY = static_cast<int>(position.Y + y * scale.Y);
	mouseMove(windowX, windowY);
	click(windowX, windowY);
}

// Goes down one name at a time and stops with null at the first that is missing. An empty path
// gives the root itself, a null root gives null.
BaseNode* childAt(BaseNode* root, const std::string& path)
{
	BaseNode* node = root;
	std::stringstream parts(path);
	std::string part;
	while (node && std::getline(parts, part, '/'))
		node = node->findChild(NameId(part), 1);
	return node;
}

// A null node gives the same empty text as a node without a state, so a comparison with "" does
// not prove that the node exists.
std::string stateOf(const BaseNode* node)
{
	const State* state = node ? node->getCurrentState() : nullptr;
	return state ? state->getName().toString() : std::string();
}

} // namespace quellbay::test
