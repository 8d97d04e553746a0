#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/core/IEventListener.h"
#include "game/play/GTutorial.h"
#include "tests/game/support/CPlayScreenBed.h"
#include "tests/support/CTemporaryFolder.h"

#include <string>

namespace korvix {
class BaseNode;
}

namespace quellbay::test {

// A play-screen bed whose "levels/level2/" may hold a tutorial the test writes.
class CTutorialBed : public CPlayScreenBed
{
public:
	CTutorialBed();
	// "levels/level2/Tutorial.xml", found before the built assets are asked.
	void writeLevelTutorial(const std::string& xml);
	// A tutorial under the play screen's "InternalGamePlayScene" with the main
	// templates, loaded from the text; target takes its requests.
	korvix::CSmartPointer<GTutorial> makeTutorial(
		GGamePlayScene* screen, const std::string& xml, korvix::IEventListener* target);
	// The cues started since the last look.
	int cueCount(const std::string& name);

	korvix::test::CTemporaryFolder Pack;
};

// A target that takes every game event and counts what came.
class CRequestCounter : public korvix::IEventListener
{
public:
	bool onEvent(korvix::CEvent* event) override;
	int Pauses = 0;
	int Resumes = 0;
	int Requests = 0;
	int Queries = 0;
	bool Owned = false;
};

// "<Tutorial>" + hints + "</Tutorial>".
std::string tutorialOf(const std::string& hints);

} // namespace quellbay::test
