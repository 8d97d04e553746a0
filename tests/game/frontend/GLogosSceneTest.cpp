/*
 * Runs the start-up logos scene in a test game and checks how long each logo stays, how two
 * sprites pass the pictures on, which clicks count and when the loading scene opens. A test writes
 * its own content folder through CLogosPack, boots the game on it with start() and then moves time
 * in 10 ms steps with msUntil(), whose result is the duration under test. The other helpers go
 * through Bed, so start() has to come first. Progress is read from the game's logos configuration,
 * whose list shrinks as the scene takes up logos.
 */
#include "engine/content/CTextDictionary.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CTimerManager.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/State.h"
#include "game/app/GLogosConfiguration.h"
#include "game/frontend/GLogosScene.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quellbay {
namespace {

using namespace korvix;
using test::CGameBed;

// The root is a plain SceneNode, which is the name introOpen() looks for on top of the scene
// stack.
const std::string IntroScene = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<SceneNode Type=\"SceneNode\"/>\n";

// A content folder of the logos scene, its pictures, a logos file and a
// dictionary written by the test.
class CLogosPack
{
public:
	// Both strings are put into the XML unescaped, so they must be well-formed markup; the fixture
	// passes whole dictionary entries as titleName.
	CLogosPack(const std::string& logos, const std::string& titleName = "Sunny Bay", bool withIntro = true)
	{
		namespace fs = std::filesystem;
		const fs::path built = CGameBed::BuiltAssetsFolder;
		fs::create_directories(fs::path(Folder.path()) / "scenes");
		fs::create_directories(fs::path(Folder.path()) / "logos");
		fs::copy_file(built / "scenes/LogosScene.kscn", fs::path(Folder.path()) / "scenes/LogosScene.kscn");
		// Two different pictures, so that a test can tell by the texture which logo a sprite
		// shows.
		fs::copy_file(built / "logos/Brenmoor.png", fs::path(Folder.path()) / "logos/A.png");
		fs::copy_file(built / "logos/Korvix.png", fs::path(Folder.path()) / "logos/B.png");
		Folder.writeFile("logos/Logos.xml", "<?xml version=\"1.0\"?>\n<Logos>" + logos + "</Logos>\n");
		Folder.writeFile("strings/Dictionary.xml", "<?xml version=\"1.0\"?>\n<Dictionary>" + titleName + "</Dictionary>\n");
		// Without this file the logos scene has nothing to open when it ends, which is the case of
		// the retry test.
		if (withIntro)
			Folder.writeFile("scenes/IntroScene.kscn", IntroScene);
	}

	korvix::test::CTemporaryFolder Folder;
};

std::string title(const std::string& text) { return "<s n=\"TitleName\">" + text + "</s>"; }

class GLogosSceneTest : public testing::Test
{
protected:
	void start(const std::string& logos, const std::string& dictionary = title("Sunny Bay"), bool withIntro = true)
	{
		Pack = std::make_unique<CLogosPack>(logos, dictionary, withIntro);
		Bed = std::make_unique<CGameBed>(Pack->Folder.path());
		ASSERT_TRUE(Bed->init());
		Scene = nodeCast<GLogosScene>(Bed->game()->getMainSceneManager()->getActiveScene());
		ASSERT_NE(Scene, nullptr);
	}

	// Scene time in 10 ms steps until the condition holds; -1 when it does not within the limit.
	int msUntil(const std::function<bool()>& condition, int limit = 10000)
	{
		// The condition is checked before time moves, so one that already holds gives 0 and one
		// that holds after three steps gives 30. The limit itself is still checked.
		for (int elapsed = 0; elapsed <= limit; elapsed += 10) {
			if (condition())
				return elapsed;
			Bed->advance(10);
		}
		return -1;
	}

	// The scene removes a logo from the list when it shows it, so a drop in this number marks the
	// moment of a change.
	size_t logosLeft() const { return Bed->game()->getLogosConfiguration()->Logos.size(); }
	bool introOpen() const { return Bed->sceneStack() == "SceneNode > GLogosScene"; }
	std::string stateOf(const SpriteNode* sprite) const
	{
		const State* state = sprite ? sprite->getCurrentState() : nullptr;
		return state ? state->getName().toString() : "";
	}

	// Declared before Bed: members are destroyed in reverse order, so the game goes before the
	// folder it reads from.
	std::unique_ptr<CLogosPack> Pack;
	std::unique_ptr<CGameBed> Bed;
	// Not owned; it belongs to the game in Bed and is valid only as long as that runs.
	GLogosScene* Scene = nullptr;
};

TEST_F(GLogosSceneTest, WithoutLogosItWaitsASecondThenOpensTheLoadingScene)
{
	start("");
	// The second is counted from here: 1010 ms measured below and the one update already spent
	// make 1020.
	ASSERT_GE(msUntil([&] { return Scene->isFinished(); }), 0);
	// the scene's timers also count the update in which its transition ended
	EXPECT_EQ(msUntil([&] { return introOpen(); }) + 10, 1020);
	EXPECT_EQ(Scene->getLogo2()->getAtlasTexture(), nullptr);
	// its timer has ended
	EXPECT_EQ(Scene->getTimerRegistration(), nullptr);
}

TEST_F(GLogosSceneTest, EachLogoStaysItsTimeInWholeTicks)
{
	start("<Logo Image=\"logos/A.png\" Time=\"0\"/><Logo Image=\"logos/B.png\" Time=\"100\"/>"
		  "<Logo Image=\"logos/A.png\" Time=\"3000\"/>");
	ASSERT_GE(msUntil([&] { return logosLeft() == 2; }), 0);
	// a logo of time 0 goes at the next tick; the scene's timers also count
	// the update in which its transition ended
	EXPECT_EQ(msUntil([&] { return logosLeft() == 1; }) + 10, 30);
	// Expected times are the first multiple of 30 ms above the set time: 100 gives 120, and 3000,
	// a multiple itself, gives 3030. The closing second becomes 1020 in the same way.
	EXPECT_EQ(msUntil([&] { return logosLeft() == 0; }), 120);
	EXPECT_EQ(msUntil([&] { return Scene->isFinished(); }), 3030);
	EXPECT_EQ(msUntil([&] { return introOpen(); }), 1020);
}

TEST_F(GLogosSceneTest, TheSpritesCrossFade)
{
	start("<Logo Image=\"logos/A.png\" Time=\"100\"/><Logo Image=\"logos/B.png\" Time=\"100\"/>");
	ASSERT_GE(msUntil([&] { return logosLeft() == 1; }), 0);
	SpriteNode* logo1 = Scene->getLogo1();
	SpriteNode* logo2 = Scene->getLogo2();
	ASSERT_TRUE(logo1 && logo2);
	// Kept for comparison: at each change the picture of logo2 moves to logo1, which fades it out
	// while logo2 brings in the next.
	AtlasTexture* first = logo2->getAtlasTexture();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(stateOf(logo2), "Swap0");
	EXPECT_EQ(logo1->getAtlasTexture(), nullptr);

	ASSERT_GE(msUntil([&] { return logosLeft() == 0; }), 0);
	EXPECT_EQ(logo1->getAtlasTexture(), first);
	EXPECT_NE(logo2->getAtlasTexture(), nullptr);
	EXPECT_NE(logo2->getAtlasTexture(), first);
	EXPECT_EQ(stateOf(logo1), "Swap");
	EXPECT_EQ(stateOf(logo2), "Swap");

	AtlasTexture* second = logo2->getAtlasTexture();
	// At the end the last picture moves on too, but nothing follows it, so logo2 is left empty.
	ASSERT_GE(msUntil([&] { return Scene->isFinished(); }), 0);
	EXPECT_EQ(logo1->getAtlasTexture(), second);
	EXPECT_EQ(logo2->getAtlasTexture(), nullptr);
}

TEST_F(GLogosSceneTest, AClickEndsOnlyASkippableLogoAndGoesNoFurther)
{
	start("<Logo Image=\"logos/A.png\" Time=\"5000\"/><Logo Image=\"logos/B.png\" Time=\"5000\" Skippable=\"true\"/>"
		  "<Logo Image=\"logos/A.png\" Time=\"5000\" Skippable=\"true\"/>");
	ASSERT_GE(msUntil([&] { return logosLeft() == 2; }), 0);
	CScopedEvent<CEventSystemMouseLeftDown> press(500, 400);
	// consumed, also when it changes nothing
	EXPECT_TRUE(Scene->sendDown(ERM_SELF_THEN_DOWN, press.get()));
	// Far less than the 5000 ms of the first logo, so the count could only drop if the click had
	// worked.
	Bed->advance(500);
	EXPECT_EQ(logosLeft(), 2u);

	ASSERT_GE(msUntil([&] { return logosLeft() == 1; }), 0);
	ASSERT_TRUE(Scene->isLogoSkippable());
	// two clicks before the next tick end one logo
	Bed->click(500, 400);
	Bed->click(520, 410);
	// The third logo is skippable as well, so a second click carried over to the next tick would
	// end it and finish the scene.
	EXPECT_LE(msUntil([&] { return logosLeft() == 0; }), 30);
	Bed->advance(1000);
	EXPECT_FALSE(Scene->isFinished());
	EXPECT_TRUE(Scene->isLogoSkippable());
}

TEST_F(GLogosSceneTest, TheCaptionComesFromTheDictionary)
{
	struct SCase
	{
		const char* Name;
		std::string Dictionary;
		std::wstring Caption;
	};
	// An empty text falls back to the game's name, while a missing key leaves the placeholder as
	// it stands.
	const SCase cases[] = {
		{"the key's text", title("Sunny Bay"), L"Sunny Bay"},
		{"an empty text", title(""), L"Quellbay"},
		{"no such key", "<s n=\"Other\">x</s>", L"%TitleName%"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Name);
		Scene = nullptr;
		// The old game must be gone before start() replaces Pack, because that deletes the folder
		// the game runs on.
		Bed.reset();
		start("", c.Dictionary);
		EXPECT_EQ(Bed->application()->getSettings()->getStringW("TitleCaption"), c.Caption);
		EXPECT_EQ(Bed->Windows->Title, c.Caption);
	}
}

TEST_F(GLogosSceneTest, TheLogosAreUsedUpAndTheStoreButtonStays)
{
	start("<Logo Image=\"logos/A.png\" Time=\"30\"/><MMAppStoreButton Mode=\"2\" URL=\"https://example.org/\"/>");
	ASSERT_GE(msUntil([&] { return introOpen(); }), 0);
	const GLogosConfiguration* configuration = Bed->game()->getLogosConfiguration();
	EXPECT_TRUE(configuration->Logos.empty());
	EXPECT_EQ(configuration->StoreButtonMode, 2);
	EXPECT_EQ(configuration->StoreButtonUrl, "https://example.org/");
}

TEST_F(GLogosSceneTest, AMissingLoadingSceneIsLoggedOnceAndTriedAgain)
{
	korvix::test::CScopedLogCapture log;
	start("", title("Sunny Bay"), false);
	ASSERT_GE(msUntil([&] { return Scene->isFinished(); }), 0);
	// The first second is the usual wait; the rest leaves some thirty ticks for further attempts,
	// which must add no second error line.
	Bed->advance(2000);
	int errors = 0;
	for (const auto& line : log.sink().Lines)
		errors += line.Text == "Could not open the start-up loading scene; trying again";
	EXPECT_EQ(errors, 1);
	EXPECT_NE(Scene->getTimerRegistration(), nullptr);
	EXPECT_EQ(Bed->sceneStack(), "GLogosScene");

	// once it is there, the next tick opens it
	Pack->Folder.writeFile("scenes/IntroScene.kscn", IntroScene);
	EXPECT_LE(msUntil([&] { return introOpen(); }, 100), 30);
}

TEST_F(GLogosSceneTest, ItsKindAndName)
{
	start("");
	EXPECT_EQ(std::wstring(Scene->getTypeName()), L"GLogosScene");
	for (int id : {int(EGT_LOGOS_SCENE), int(EGT_BASE_SCENE), int(ENT_SCENE_NODE), int(ENT_CONTROL_NODE), 0})
		EXPECT_TRUE(Scene->isKindOf(id)) << id;
	EXPECT_FALSE(Scene->isKindOf(EGT_INTRO_SCENE));
}

} // namespace
} // namespace quellbay
