#include "engine/app/CProfile.h"
#include "engine/core/CScopedEvent.h"
#include "engine/io/IFileSystem.h"
#include "engine/nodes/ButtonNode.h"
#include "engine/io/IXMLReader.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GGameApplication.h"
#include "game/app/GameTypeIds.h"
#include "game/frontend/GMapScene.h"
#include "game/level/GLevelScores.h"
#include "game/level/GUpgradesConfiguration.h"
#include "game/play/GTutorial.h"
#include "game/play/GTutorialHints.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;

// An empty scene with the shop's type id. Opening the map over it makes the map see a return from
// the shop.
class CShopStandIn : public GBaseSceneNode
{
	KORVIX_NODE_TYPE(CShopStandIn, EGT_SHOP_SCENE, GBaseSceneNode)
public:
	using GBaseSceneNode::GBaseSceneNode;
};

// The ASSERTs return from this helper, not from the test that called it.
void loadConfiguration(CFrontEndBed& bed)
{
	io::IFileSystem* files = bed.application()->getFileSystem();
	auto scores = CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader("levels/common/LevelScores.xml"));
	ASSERT_TRUE(scores && bed.game()->getLevelScores()->load(scores.get()));
	auto upgrades =
		CSmartPointer<io::IXMLReader>::adopt(files->createXMLReader("levels/common/UpgradesConfiguration.xml"));
	ASSERT_TRUE(upgrades && bed.game()->getUpgradesConfiguration()->load(upgrades.get()));
}

CProfile* makePlayer(CFrontEndBed& bed, int maxUnlocked)
{
	loadConfiguration(bed);
	CProfile* player = bed.addActivePlayer(L"Ann");
	player->setInt("MaxUnlockedLevelIndex", maxUnlocked);
	// Selects the level after the last finished one, as after a win: -1 finished gives index 0,
	// the first level.
	player->setInt("LevelIndex", maxUnlocked + 1);
	return player;
}

// One player and the tutorial expected for them. Name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct SMapTutorialCase
{
	const char* Name;
	int MaxUnlocked;
	bool TutorialOn;
	bool FromShop;
	// the key of the tutorial made, empty for none
	const char* Made;
};

class GMapSceneTutorialChoiceTest : public ::testing::TestWithParam<SMapTutorialCase>
{
};

TEST_P(GMapSceneTutorialChoiceTest, TheFinishedLevelsAndTheSceneLeftChooseTheTutorial)
{
	const SMapTutorialCase& row = GetParam();
	CFrontEndBed bed;
	CProfile* player = makePlayer(bed, row.MaxUnlocked);
	// Set before the map opens, because the tutorial is chosen on entry.
	player->setBool("ShowTutorialOn", row.TutorialOn);
	if (row.FromShop)
		bed.showStandIn<CShopStandIn>();
	else
		bed.showStandIn<test::CMapStandIn>();
	auto* map = nodeCast<GMapScene>(bed.open("scenes/MapScene.kscn"));
	ASSERT_NE(map, nullptr);
	GTutorial* tutorial = map->getTutorial();
	// The first character of an empty key is the terminating zero, so this reads as: a tutorial
	// exists exactly when the row names one.
	EXPECT_EQ(tutorial != nullptr, *row.Made != 0);
	if (!tutorial)
		return;
	EXPECT_EQ(map->getTutorialKey(), row.Made);
	// started once the entry transition ended, the first hint shown
	EXPECT_TRUE(tutorial->isStarted());
	ASSERT_NE(tutorial->getWindow(), nullptr);
	EXPECT_TRUE(tutorial->getWindow()->isVisible());
	EXPECT_GE(tutorial->getHints()->size(), 2u);
}

// Index 0 finished gives the first map tutorial and index 2 the second; index 1 gives none. The
// third row differs from the second in the scene left alone, and the last from the first in the
// switch alone.
INSTANTIATE_TEST_SUITE_P(Players, GMapSceneTutorialChoiceTest,
	::testing::Values(SMapTutorialCase{"FirstLevelFinished", 0, true, false, "ShowTutorialMap1"},
		SMapTutorialCase{"ThirdLevelFinished", 2, true, false, "ShowTutorialMap2"},
		SMapTutorialCase{"ThirdLevelFinishedBackFromTheShop", 2, true, true, ""},
		SMapTutorialCase{"SecondLevelFinished", 1, true, false, ""},
		SMapTutorialCase{"NoLevelFinished", -1, true, false, ""},
		SMapTutorialCase{"TutorialSwitchedOff", 0, false, false, ""}),
	[](const ::testing::TestParamInfo<SMapTutorialCase>& info) { return std::string(info.param.Name); });

// Keeps the bed, the player and the map together, so that the map and the profile can still be
// asked after the map has been left.
class GMapSceneTutorialTest : public ::testing::Test
{
protected:
	GMapScene* enter(int maxUnlocked)
	{
		Player = makePlayer(Bed, maxUnlocked);
		Bed.showStandIn<test::CMapStandIn>();
		// held: leaving the map closes it
		Map = CSmartPointer<GMapScene>(nodeCast<GMapScene>(Bed.open("scenes/MapScene.kscn")));
		return Map.get();
	}

	// Presses the button in the hint window by sending its event straight to the map, then runs
	// frames so the tutorial can move on to its next hint.
	void acknowledge(GMapScene* map)
	{
		BaseNode* button = map->getTutorial()->getWindow()->findChild(NameId("Button"), 1);
		ASSERT_NE(button, nullptr);
		// The temporary event lives until the end of the whole statement, so the pointer from
		// get() holds for the length of the call.
		map->onEvent(CScopedEvent<CEventControlActivated>(button).get());
		Bed.advance(60);
	}

	// Members are destroyed in reverse order, so Map lets go of the scene before the bed is torn
	// down. Keep Bed first.
	CFrontEndBed Bed;
	CProfile* Player = nullptr;
	CSmartPointer<GMapScene> Map;
};

// Leaving drops the tutorial but doesn't count as having seen it: the key stays true, so it can be
// shown again next time.
TEST_F(GMapSceneTutorialTest, LeavingWhileTheTutorialRunsKeepsItsKey)
{
	GMapScene* map = enter(0);
	ASSERT_TRUE(map && map->getTutorial());
	Bed.press(map, "Scene/BackButton");
	Bed.advance(600);
	EXPECT_TRUE(Player->getBool("ShowTutorialMap1"));
	EXPECT_EQ(map->getTutorial(), nullptr);
}

// The hints run by index: acknowledging takes 0 to 1, choosing Location2 takes 1 to 2, and the
// last acknowledgement ends the tutorial.
TEST_F(GMapSceneTutorialTest, ATutorialRunToItsEndIsNotShownAgain)
{
	GMapScene* map = enter(0);
	ASSERT_TRUE(map && map->getTutorial());
	acknowledge(map);
	ASSERT_EQ(map->getTutorial()->getCurrentIndex(), 1u);
	// the hint asks for the second location; the play button is refused meanwhile
	EXPECT_TRUE(map->onEvent(CScopedEvent<CEventControlActivated>(map->getPlayButton()).get()));
	Bed.press(map, "Scene/LocationButtons/Location2");
	Bed.advance(60);
	ASSERT_EQ(map->getTutorial()->getCurrentIndex(), 2u);
	acknowledge(map);
	EXPECT_EQ(map->getTutorial(), nullptr);
	// The end of the tutorial alone doesn't clear the key; that happens on leaving the map, which
	// is why it is checked twice. The key of the second tutorial is untouched.
	EXPECT_TRUE(Player->getBool("ShowTutorialMap1"));
	Bed.press(map, "Scene/BackButton");
	Bed.advance(600);
	EXPECT_FALSE(Player->getBool("ShowTutorialMap1"));
	EXPECT_TRUE(Player->getBool("ShowTutorialMap2"));
}

TEST_F(GMapSceneTutorialTest, SkippingEndsTheTutorialAndSwitchesTutorialsOff)
{
	GMapScene* map = enter(2);
	ASSERT_TRUE(map && map->getTutorial());
	ButtonNode* skip = map->getTutorial()->getSkipButton();
	ASSERT_NE(skip, nullptr);
	// The two casts choose the BaseNode reached through ControlNode. The map returns false, so the
	// event isn't held back as the refused play button's is.
	EXPECT_FALSE(map->onEvent(CScopedEvent<CEventControlActivated>(static_cast<BaseNode*>(static_cast<ControlNode*>(skip))).get()));
	EXPECT_FALSE(Player->getBool("ShowTutorialOn"));
	// The switch in the profile is off at once, but the tutorial object goes away in a later
	// frame.
	Bed.advance(60);
	EXPECT_EQ(map->getTutorial(), nullptr);
	Bed.press(map, "Scene/BackButton");
	Bed.advance(600);
	EXPECT_FALSE(Player->getBool("ShowTutorialMap2"));
}

} // namespace
} // namespace quellbay
