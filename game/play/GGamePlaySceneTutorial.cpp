// The play screen's share of the tutorial.
#include "game/play/GGamePlayScene.h"

#include "engine/app/CApplication.h"
#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IXMLReader.h"
#include "engine/nodes/TabSceneNode.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "game/level/GGameEventPosting.h"
#include "game/level/GGameEvents.h"
#include "game/play/GTutorial.h"

using namespace korvix;

namespace quellbay {

void GGamePlayScene::createTutorial(const std::string& folder, const CProfile& profile)
{
	// Outside developer mode the stored level must lie strictly below LevelIndex: with
	// ShowTutorialLevel at 3, level 4 gets the hints and level 3 does not. Developer mode lifts
	// that comparison but not the ShowTutorialOn switch.
	const bool tutorial =
		profile.getBool("ShowTutorialOn") && (gDeveloperMode || profile.getInt("ShowTutorialLevel") < profile.getInt("LevelIndex"));
	const bool tips = profile.getBool("ShowTipsOn");
	if (!tutorial && !tips)
		return;
	CApplication* application = findApplication();
	io::IFileSystem* files = application ? application->getFileSystem() : nullptr;
	const std::string path = folder + "Tutorial.xml";
	auto reader = CSmartPointer<io::IXMLReader>::adopt(files ? files->createXMLReader(path) : nullptr);
	if (!reader)
		return;
	// a level bound again takes a fresh tutorial
	removeTutorial();
	SceneManager* scenes = gGameApplication->getMainSceneManager();
	Tutorial = CSmartPointer<GTutorial>::adopt(new GTutorial(InternalScene, scenes ? scenes->getTemplateCollection() : nullptr,
		gGameApplication->getContentManager()));
	Tutorial->load(reader.get(), Level.get(), path);
	// The whole file is loaded first and the unwanted kind is then switched off. At most one of
	// these two calls runs, since having neither kind returned earlier.
	if (!tutorial)
		Tutorial->disableTutorialHints();
	if (!tips)
		Tutorial->disableTips();
	listenFirst(Tutorial.get(), true);
}

// Adds or removes the tutorial as a pre-listener on the scene, the level, the action tabs and the
// level's buildings. The list is rebuilt from the current members on each call, so Level and
// ActionsTabs must still be those of the registration when it is undone.
void GGamePlayScene::listenFirst(GTutorial* tutorial, bool listening)
{
	std::vector<IEventListener*> listeners{this, Level.get(), ActionsTabs};
	if (Level)
		for (const CSmartPointer<GBuildingNode>& place : Level->getBuildings())
			listeners.push_back(place.get());
	for (IEventListener* listener : listeners) {
		// Level and ActionsTabs can be null and still have entries in the list.
		if (!listener)
			continue;
		if (listening)
			listener->addPreListener(tutorial);
		else
			listener->removePreListener(tutorial);
	}
}

void GGamePlayScene::startTutorial()
{
	TutorialStarted = true;
	if (Tutorial)
		Tutorial->start();
}

void GGamePlayScene::updateTutorial(uint32_t milliseconds)
{
	// A false result from the tutorial's update means it has ended, and it is then unhooked and
	// dropped.
	if (Tutorial && !Tutorial->update(milliseconds))
		removeTutorial();
}

void GGamePlayScene::removeTutorial()
{
	if (!Tutorial)
		return;
	// The local pointer keeps the tutorial alive through stop(). Clearing the member first makes a
	// nested call to removeTutorial return at once.
	CSmartPointer<GTutorial> tutorial = Tutorial;
	Tutorial = nullptr;
	listenFirst(tutorial.get(), false);
	tutorial->stop();
}

bool GGamePlayScene::skipTutorial()
{
	if (!Tutorial)
		return false;
	CProfileManager* profiles = getProfileManager();
	CProfile* profile = profiles ? profiles->getActiveProfile() : nullptr;
	// Skipping turns off the kind of hint now on screen and leaves the other kind running. The
	// matching profile switch is cleared too, which createTutorial reads when a level is next set
	// up.
	const bool tip = Tutorial->isCurrentHintTip();
	if (tip)
		Tutorial->disableTips();
	else
		Tutorial->disableTutorialHints();
	if (profile) {
		profile->setBool(tip ? "ShowTipsOn" : "ShowTutorialOn", false);
		if (!profile->save())
			getLogger()->log("Unable to save the profile after skipping the tutorial", ELL_ERROR);
	}
	// a hint may have paused the level; its finish comes only at the next update
	if (Level && Level->isPaused())
		sendGameEvent(Level.get(), new GPauseRequestEvent(false));
	return false;
}

} // namespace quellbay
