/*
 * Gives a play-screen bed a folder of its own for tutorial files and builds tutorials straight
 * from text. What a tutorial does is then read from two sides: from the cues the bed has recorded
 * and from the events that reach the counting target.
 */
#include "tests/game/play/TutorialFixtures.h"

#include "engine/app/CApplication.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/level/GGameEvents.h"
#include "game/play/GGamePlayScene.h"
#include "tests/game/level/LevelDataFixtures.h"

namespace quellbay::test {

using namespace korvix;

// The base constructor has already run, so the start-up content is loaded before this folder joins
// the file system.
CTutorialBed::CTutorialBed() { application()->getFileSystem()->addArchive(Pack.path()); }

void CTutorialBed::writeLevelTutorial(const std::string& xml) { Pack.writeFile("levels/level2/Tutorial.xml", xml); }

CSmartPointer<GTutorial> CTutorialBed::makeTutorial(GGamePlayScene* screen, const std::string& xml, IEventListener* target)
{
	auto tutorial = CSmartPointer<GTutorial>::adopt(new GTutorial(screen->getInternalScene(),
		game()->getMainSceneManager()->getTemplateCollection(), game()->getContentManager()));
	korvix::test::CLevelXml file(xml);
	tutorial->load(file.reader(), target, "test");
	return tutorial;
}

int CTutorialBed::cueCount(const std::string& name)
{
	// Looks once more, so a cue begun since the last frame counts too. The take below clears every
	// name, not just the one asked for: asking for a second cue right after the first gives 0.
	Cues.record(application()->getSoundManager());
	const int count = Cues.count(name);
	Cues.take();
	return count;
}

bool CRequestCounter::onEvent(CEvent* event)
{
	if (auto* pause = dynamic_cast<GPauseRequestEvent*>(event))
		++(pause->isPause() ? Pauses : Resumes);
	else if (auto* query = dynamic_cast<GOwnedBuildingQueryEvent*>(event)) {
		++Queries;
		// The query is answered inside the event itself, so Owned must be set before the tutorial
		// asks.
		query->setFound(Owned);
	} else if (dynamic_cast<GBuildingRequestEvent*>(event))
		++Requests;
	return true;
}

std::string tutorialOf(const std::string& hints) { return "<Tutorial>" + hints + "</Tutorial>"; }

} // namespace quellbay::test
