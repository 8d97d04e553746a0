#include "engine/app/CProfile.h"
#include "engine/app/CProfileManager.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CTextDictionary.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/nodes/TextNode.h"
#include "engine/platform/CCursorControl.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/State.h"
#include "engine/sound/CSoundManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GLogosConfiguration.h"
#include "game/frontend/GMainMenuScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::childAt;
using test::stateOf;

constexpr const char* MenuFile = "scenes/MainMenuScene.kscn";

GMainMenuScene* openMenu(CFrontEndBed& bed)
{
	// The bed keeps the scene, so the pointer is only borrowed. A scene of another kind gives
	// null, which is reported here and has to be checked by the caller.
	auto* menu = nodeCast<GMainMenuScene>(bed.open(MenuFile));
	EXPECT_TRUE(menu);
	return menu;
}

// The menu as the first scene after the loading: over a plain base scene.
GMainMenuScene* showMenu(CFrontEndBed& bed)
{
	// A scene other than the level results, so the menu opens without its scroll.
	bed.showStandIn<GBaseSceneNode>();
	return openMenu(bed);
}

struct SStoreMode
{
	int Mode;
	bool Visible;
	bool Enabled;
	// Whether a press on the button opens the store address; a button can be shown and still be
	// disabled, as in mode 1.
	bool PressOpens;
};

// Found by googletest through the argument's namespace, so that a failure names the mode instead
// of printing the bytes of the struct.
void PrintTo(const SStoreMode& mode, std::ostream* stream) { *stream << "mode " << mode.Mode; }

class GMainMenuStoreTest : public testing::TestWithParam<SStoreMode>
{
};

TEST_P(GMainMenuStoreTest, TheStoreButtonFollowsItsMode)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	// Set before the menu is opened, which is when the button takes its state from the mode.
	bed.game()->getLogosConfiguration()->StoreButtonMode = GetParam().Mode;
	bed.game()->getLogosConfiguration()->StoreButtonUrl = "https://store.example/quellbay";
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu && menu->getAppStoreButton());
	EXPECT_EQ(menu->getAppStoreButton()->isVisible(), GetParam().Visible);
	EXPECT_EQ(menu->getAppStoreButton()->isEnabled(), GetParam().Enabled);
	// The press counts as handled in every mode, even with the button hidden or disabled; only the
	// shell shows whether it did anything.
	EXPECT_TRUE(bed.press(menu, "Scene/AppStoreButton"));
	const std::vector<std::wstring> expected =
		GetParam().PressOpens ? std::vector<std::wstring>{L"https://store.example/quellbay"} : std::vector<std::wstring>{};
	EXPECT_EQ(bed.shell()->Opened, expected);
}

// Mode 7 stands for a value the menu does not know and must behave like mode 0.
INSTANTIATE_TEST_SUITE_P(Modes, GMainMenuStoreTest,
	testing::Values(SStoreMode{0, false, false, false}, SStoreMode{1, true, false, false}, SStoreMode{2, true, true, true},
		SStoreMode{7, false, false, false}),
	[](const testing::TestParamInfo<SStoreMode>& info) { return "Mode" + std::to_string(info.param.Mode); });

struct SPortalLogos
{
	const char* Label;
	bool Active;
	bool Inactive;
	bool Visible;
};

void PrintTo(const SPortalLogos& logos, std::ostream* stream) { *stream << logos.Label; }

class GMainMenuPortalTest : public testing::TestWithParam<SPortalLogos>
{
};

TEST_P(GMainMenuPortalTest, ThePortalButtonNeedsBothLogos)
{
	// Declared before the bed, so the folder is deleted only after the game that reads it is gone.
	korvix::test::CTemporaryFolder pack;
	// The contents are no real picture: whether the button shows depends only on the two files
	// being there.
	if (GetParam().Active)
		pack.writeFile("fsdata/logo_a.png", "picture");
	if (GetParam().Inactive)
		pack.writeFile("fsdata/logo_na.png", "picture");
	CFrontEndBed bed;
	// The menu looks for the logos when it opens, so the folder has to be added before that.
	bed.application()->getFileSystem()->addArchive(pack.path());
	bed.addActivePlayer(L"Ann");
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu);
	const BaseNode* portal = childAt(menu, "BgScene/FernhollowButton");
	ASSERT_TRUE(portal);
	EXPECT_EQ(portal->isVisible(), GetParam().Visible);
}

INSTANTIATE_TEST_SUITE_P(Logos, GMainMenuPortalTest,
	testing::Values(SPortalLogos{"Both", true, true, true}, SPortalLogos{"OnlyActive", true, false, false},
		SPortalLogos{"OnlyInactive", false, true, false}, SPortalLogos{"None", false, false, false}),
	[](const testing::TestParamInfo<SPortalLogos>& info) { return std::string(info.param.Label); });

// How the scroll after the level results ends.
enum class EScrollEnd
{
	Alone,
	BackButton,
	Leaving
};

class GMainMenuScrollTest : public testing::TestWithParam<EScrollEnd>
{
};

TEST_P(GMainMenuScrollTest, TheScrollEndsEveryWayAndLetsGoOfTheMenu)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	// The results scene under the menu is what sets off the scroll.
	CSmartPointer<test::CLevelResultsStandIn> results = bed.showStandIn<test::CLevelResultsStandIn>();
	// Held by a counting pointer, unlike in the other tests, because the menu must outlive its
	// closing for the count at the end.
	CSmartPointer<GMainMenuScene> menu(nodeCast<GMainMenuScene>(bed.open(MenuFile)));
	ASSERT_TRUE(menu);
	ASSERT_TRUE(menu->getClipNode() && menu->getBackButton() && menu->getMenuPanel());
	// scrolling: the panel waits off the screen, the clip plays, the back button is there
	EXPECT_TRUE(menu->isListeningToClip());
	EXPECT_TRUE(menu->getClipNode()->isVisible());
	EXPECT_FALSE(menu->getMenuPanel()->isVisible());
	// One screen width to the right, from where the panel slides in to 0.
	EXPECT_EQ(menu->getMenuPanel()->getPosition().X, 1024);
	EXPECT_TRUE(menu->getBackButton()->isVisible() && menu->getBackButton()->isEnabled());
	EXPECT_EQ(stateOf(childAt(menu.get(), "BgScene/ActiveBg/ClipNode/Line1")), "Scrolling");

	switch (GetParam()) {
	case EScrollEnd::Alone:
		// Long enough for the clip to run out without any input.
		bed.advance(5000);
		break;
	case EScrollEnd::BackButton:
		EXPECT_TRUE(bed.press(menu.get(), "BgScene/ActiveBg/BackButton"));
		bed.advance(600);
		break;
	case EScrollEnd::Leaving:
		// No time passes after this, so leaving has to end the scroll at once and not at some
		// later tick.
		ASSERT_TRUE(bed.open("scenes/CreditsScene.kscn", true));
		break;
	}
	EXPECT_FALSE(menu->isListeningToClip());
	EXPECT_FALSE(menu->getClipNode()->isVisible());
	EXPECT_FALSE(menu->getBackButton()->isEnabled());
	EXPECT_TRUE(menu->getMenuPanel()->isVisible());
	// When leaving, neither the slide of the panel nor the button's disappearing has had time to
	// run, so they are checked only for the other two ends.
	if (GetParam() != EScrollEnd::Leaving) {
		// the panel slid back in
		EXPECT_EQ(menu->getMenuPanel()->getPosition().X, 0);
		EXPECT_EQ(stateOf(menu->getBackButton()), "Disappear");
		EXPECT_FALSE(menu->getBackButton()->getCurrentState()->isRunning());
	}
	// the closed menu is held by nothing but this test
	bed.game()->getMainSceneManager()->showScene(nullptr);
	bed.advance(10);
	// The content manager has a reference of its own; once it is dropped, anything above 1 means
	// that something still holds the closed menu.
	bed.game()->getContentManager()->removeContent(menu.get());
	EXPECT_EQ(menu->getReferenceCount(), 1);
}

std::string endName(const testing::TestParamInfo<EScrollEnd>& info)
{
	// Indexed by the enum's value, so the names must stay in the order of EScrollEnd.
	const char* names[] = {"Alone", "BackButton", "Leaving"};
	return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ends, GMainMenuScrollTest,
	testing::Values(EScrollEnd::Alone, EScrollEnd::BackButton, EScrollEnd::Leaving), endName);

TEST(GMainMenuSceneTest, WithoutTheResultsBelowThereIsNoScroll)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu);
	EXPECT_FALSE(menu->isListeningToClip());
	EXPECT_FALSE(menu->getClipNode()->isVisible());
	// Fails if either of the two is true, so the button must be both hidden and disabled.
	EXPECT_FALSE(menu->getBackButton()->isVisible() || menu->getBackButton()->isEnabled());
	EXPECT_TRUE(menu->getMenuPanel()->isVisible());
}

TEST(GMainMenuSceneTest, LeavingForTheMapStopsTheTownButNotTheMusic)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu);
	CSoundManager* sounds = bed.application()->getSoundManager();
	EXPECT_TRUE(sounds->isCuePlaying(NameId("MenuMusic")));
	EXPECT_TRUE(sounds->isCuePlaying(NameId("MainMenuAmbient")));
	// Started by hand, so that both car sounds are certain to be playing when the menu is left.
	sounds->playCue(NameId("MainMenuCarOut"), false, 0);
	sounds->playCue(NameId("MainMenuCarTo"), false, 0);
	// to the credits: the town plays on
	ASSERT_TRUE(bed.open("scenes/CreditsScene.kscn", true));
	EXPECT_TRUE(sounds->isCuePlaying(NameId("MainMenuAmbient")));
	ASSERT_TRUE(bed.press(bed.game()->getMainSceneManager()->getActiveScene(), "Scene/BackButton"));
	bed.advance(600);
	// Back on the same menu object, not on a newly loaded one, so the sounds started above still
	// belong to it.
	ASSERT_EQ(bed.game()->getMainSceneManager()->getActiveScene(), menu);

	auto map = CSmartPointer<test::CMapStandIn>::adopt(new test::CMapStandIn(ContentId(bed.game()->getContentManager(), "")));
	ASSERT_TRUE(menu->openScene(map.get(), false, NameId("NavFrom"), NameId("NavTo")));
	// the stop fades out as the group does
	bed.advance(3000);
	// The music goes on into the map, while the three sounds of the town must be gone.
	EXPECT_TRUE(sounds->isCuePlaying(NameId("MenuMusic")));
	for (const char* cue : {"MainMenuAmbient", "MainMenuCarOut", "MainMenuCarTo"})
		EXPECT_FALSE(sounds->isCuePlaying(NameId(cue))) << cue;
}

struct SNewGame
{
	const char* Label;
	bool Player;
	// Highest level finished, counted from 0; -1 means none yet.
	int MaxUnlocked;
	int LevelIndexAfter;
};

void PrintTo(const SNewGame& game, std::ostream* stream) { *stream << game.Label; }

class GMainMenuNewGameTest : public testing::TestWithParam<SNewGame>
{
};

TEST_P(GMainMenuNewGameTest, NewGameStartsTheFirstLevelOnlyBeforeAnyIsFinished)
{
	CFrontEndBed bed;
	CProfile* player = GetParam().Player ? bed.addActivePlayer(L"Ann") : nullptr;
	if (player) {
		player->setInt("MaxUnlockedLevelIndex", GetParam().MaxUnlocked);
		// A marker: starting the first level overwrites it with 0, so a 5 found afterwards shows
		// that the level was left alone.
		player->setInt("LevelIndex", 5);
	}
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu);
	// handled whatever it opened (the level loading and the map come with their scenes)
	EXPECT_TRUE(bed.press(menu, "Scene/NewGameButton"));
	// Without a player there is no index to read, and only the press itself is checked.
	if (player) {
		EXPECT_EQ(player->getInt("LevelIndex"), GetParam().LevelIndexAfter);
	}
}

INSTANTIATE_TEST_SUITE_P(Players, GMainMenuNewGameTest,
	testing::Values(SNewGame{"NoLevelFinished", true, -1, 0}, SNewGame{"OneLevelFinished", true, 0, 5},
		SNewGame{"NoPlayer", false, -1, 5}),
	[](const testing::TestParamInfo<SNewGame>& info) { return std::string(info.param.Label); });

TEST(GMainMenuSceneTest, EnteringShowsTheCursorAndReleasesUnusedContent)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	CContentManager* content = bed.game()->getContentManager();
	auto font = CSmartPointer<CContent>::adopt(content->getContent(ECT_FONT, "scenes/fonts/arial_14_crisp.kfnt", true));
	ASSERT_TRUE(font);
	// Taken while the font is still held, to look it up after the release.
	const ContentId id = font->getContentId();
	font = nullptr;
	// Letting go of the last outside reference is not enough to unload it: the content manager
	// keeps it until unused content is released.
	ASSERT_TRUE(content->findContent(ECT_FONT, id));
	CCursorControl* cursor = bed.application()->getCursorControl();
	ASSERT_TRUE(cursor);
	EXPECT_FALSE(cursor->isVisible());
	// Only the opening matters here; the two checks after it show what it changed.
	showMenu(bed);
	EXPECT_TRUE(cursor->isVisible());
	EXPECT_FALSE(content->findContent(ECT_FONT, id));
}

TEST(GMainMenuSceneTest, TheWelcomeShowsANameWithPercentSignsAsTyped)
{
	CFrontEndBed bed;
	// The part %Fun% looks like a dictionary key, which resolving the text could take for a
	// placeholder.
	bed.addActivePlayer(L"100%Fun%");
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu && menu->getWelcomeText());
	const CTextDictionary* dictionary = bed.application()->getTextDictionary();
	// Compared after resolving, because that is the text the player gets to see.
	EXPECT_EQ(dictionary->resolve(menu->getWelcomeText()->getText()), L"Welcome back, 100%Fun%!");
}

TEST(GMainMenuSceneTest, WithoutAPlayerTheWelcomeHasNoName)
{
	CFrontEndBed bed;
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu && menu->getWelcomeText());
	// The place of the name stays empty and the punctuation around it remains.
	EXPECT_EQ(menu->getWelcomeText()->getText(), L"Welcome back, !");
}

TEST(GMainMenuSceneTest, EveryButtonOfTheMenuIsHandled)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	GMainMenuScene* menu = showMenu(bed);
	ASSERT_TRUE(menu);
	for (const char* path : {"BgScene/Baloon", "BgScene/Baloon2", "BgScene/FernhollowButton"}) {
		EXPECT_TRUE(bed.press(menu, path)) << path;
		// the screens not written yet open nothing
		EXPECT_EQ(bed.game()->getMainSceneManager()->getActiveScene(), menu) << path;
	}
	// A text is no button, so a press on it must come back unhandled.
	EXPECT_FALSE(bed.press(menu, "Scene/WelcomeText"));
	EXPECT_TRUE(bed.press(menu, "Scene/QuitButton"));
	// Gives the confirmation time to finish its transition before the stack is read.
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GQuitConfirmationScene > GMainMenuScene > GBaseSceneNode");
	// the menu below does not move
	EXPECT_EQ(stateOf(menu->getMenuPanel()), "NoTransTo");
}

} // namespace
} // namespace quellbay

namespace quellbay {
namespace {

// The click goes in by position and has to find the button itself, so this also covers the fitting
// of the layout into the window and anything that might lie over the button.
TEST(GMainMenuSceneClickTest, AClickOnQuitOpensTheConfirmation)
{
	test::CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	ASSERT_TRUE(showMenu(bed));
	// the middle of "QuitButton" in the layout, as the game fits it into the window
	bed.clickLayout(170, 554);
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GQuitConfirmationScene > GMainMenuScene > GBaseSceneNode");
}

} // namespace
} // namespace quellbay
