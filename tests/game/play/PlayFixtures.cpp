#include "tests/game/play/PlayFixtures.h"

#include "engine/app/CApplication.h"
#include "engine/content/CTextDictionary.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/level/GLevelConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

namespace quellbay::test {

using namespace korvix;

namespace {

// Cuts each wide character down to one char, so only ASCII text comes through unchanged.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A scene whose "Scene" runs the four navigation states, so that its
// transitions end.
std::string standInScene(const char* type)
{
	// Each state holds one colour from 0 to 20, so nothing is seen to change but the state has an
	// end to reach.
	std::string states;
	for (const char* name : {"NavTo", "NavFrom", "NavBackTo", "NavBackFrom", "NoTransTo"})
		states += std::string("<State Name=\"") + name +
			"\"><Animator Type=\"KeyFrame\" Name=\"Hold\"><Properties><color Name=\"TintColor\" Value=\"ffffffff\"/>"
			"</Properties><KeyFrame t=\"0\" Value0=\"ffffffff\"/><KeyFrame t=\"20\" Value0=\"ffffffff\"/></Animator></State>";
	return std::string("<?xml version=\"1.0\"?>\n<SceneNode Type=\"") + type +
		"\"><SceneNode Type=\"ControlNode\"><Properties><string Name=\"Name\" Value=\"Scene\"/></Properties><States>" +
		states + "</States></SceneNode></SceneNode>\n";
}

} // namespace

CSmartPointer<GGameLevelScene> makeLevel(CFrontEndBed& bed, const SLevelValues& values)
{
	// The texts are put in unescaped, so a Name or Description must not hold a quote, an ampersand
	// or an angle bracket.
	korvix::test::CLevelXml xml("<?xml version=\"1.0\"?>\n<Level><Properties><stringw Name=\"Name\" Value=\"" + narrow(values.Name) +
		"\"/><stringw Name=\"Description\" Value=\"" + narrow(values.Description) + "\"/><int Name=\"LevelTime\" Value=\"" +
		std::to_string(values.LevelTime) + "\"/><int Name=\"Score\" Value=\"" + std::to_string(values.Score) +
		"\"/><int Name=\"ExpertScore\" Value=\"" + std::to_string(values.ExpertScore) + "\"/></Properties></Level>\n");
	auto configuration = CSmartPointer<GLevelConfiguration>::adopt(new GLevelConfiguration());
	EXPECT_TRUE(configuration->load(xml.reader()));
	auto level = CSmartPointer<GGameLevelScene>::adopt(new GGameLevelScene(ContentId(bed.game()->getContentManager(), "")));
	level->setLevelConfiguration(configuration.get());
	// The gain is not part of the configuration XML, so it is set on the level itself.
	level->setScoreGain(values.ScoreGain);
	return level;
}

CDialogBed::CDialogBed()
{
	application()->getTextDictionary()->load("strings/Dictionary.xml");
	Pack.writeFile("scenes/comics/Comic.kscn", standInScene("GCreditsScene"));
	Pack.writeFile("scenes/Stand.kscn", standInScene("GQuitConfirmationScene"));
	// Added after both files are written, so the archive is complete from the moment the file
	// system knows it.
	application()->getFileSystem()->addArchive(Pack.path());
}

SceneNode* CDialogBed::openOver(const std::string& path, bool keepBelow) { return open(path, keepBelow); }

SceneNode* CDialogBed::active() const { return game()->getMainSceneManager()->getActiveScene(); }

} // namespace quellbay::test
