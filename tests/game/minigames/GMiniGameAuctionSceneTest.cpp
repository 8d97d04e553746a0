/*
 * Drives the auction minigame through a CMiniGameBed and checks its deals, scoring, clock,
 * pictures and ways out. Tests of play open the scene with openPlaying, which uses up the press
 * that starts the clock, and then press zones by path. In play a press deals the next round
 * whether the choice was right or wrong, so zone values read before it are stale afterwards. A
 * test that predicts a deal sets up its CScopedRandom before opening the scene, because the
 * opening deal already draws from the generator. Times are in milliseconds and pass as the bed is
 * advanced.
 */
#include "engine/content/CContentManager.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/nodes/TextNode.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/SceneManager.h"
#include "game/actors/GEllipseSectorNode.h"
#include "game/actors/GTextTrailNode.h"
#include "game/minigames/GMiniCompletedScene.h"
#include "tests/game/minigames/MiniGameFixtures.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace quellbay {
namespace {

using namespace korvix;
using test::CMiniGameBed;

const char* const ZonePaths[3] = {"Scene/Game/Zone1", "Scene/Game/Zone2", "Scene/Game/Zone3"};

// A node that is absent or is no TextNode gives the text <missing>, so the comparison fails with a
// readable value instead of reading through null.
std::wstring textAt(BaseNode* scene, const char* path)
{
	auto* text = nodeCast<TextNode>(test::childAt(scene, path));
	return text ? text->getText() : L"<missing>";
}

// Index 0 to 2 of the highest lot, which is the right choice for the current round: values {2, 3,
// 1} give 1. The three dealt values differ, so there is no tie to settle.
int topZone(const GMiniGameAuctionScene& auction)
{
	const auto& values = auction.getZoneValues();
	return static_cast<int>(std::max_element(values.begin(), values.end()) - values.begin());
}

// Opened and in play: the first press after the prompt started the clock.
GMiniGameAuctionScene* openPlaying(CMiniGameBed& bed, const std::string& configuration = std::string())
{
	GMiniGameAuctionScene* auction = bed.openAuction(configuration);
	// ASSERT macros need a function that returns void, so a failed opening is handed on as null
	// and the caller asserts on it.
	if (!auction)
		return nullptr;
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	EXPECT_FALSE(bed.press(auction, "Scene/UI/TimeLeft"));
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	return auction;
}

TEST(GMiniGameAuctionSceneTest, EnteringDealsTheFirstRoundAsTheGeneratorSays)
{
	CMiniGameBed bed;
	korvix::test::CScopedRandom random;
	GMiniGameAuctionScene* auction = bed.openAuction();
	ASSERT_TRUE(auction);
	std::array<int, 3> expected{1, 2, 3};
	// The twin repeats the scene's draw, and the remainder says how often {1, 2, 3} is turned
	// left. A draw of 5 leaves 2, so the deal goes through {2, 3, 1} to {3, 1, 2}.
	for (uint32_t k = random.twin().nextMT() % 3u; k > 0; --k)
		std::rotate(expected.begin(), expected.begin() + 1, expected.end());
	EXPECT_EQ(auction->getZoneValues(), expected);
	EXPECT_EQ(auction->getTopValue(), 3);
	EXPECT_EQ(auction->getPoints(), 15);
	EXPECT_EQ(textAt(auction, "Scene/UI/TimeLeft"), L"01:00");
	EXPECT_EQ(textAt(auction, "Scene/UI/ScoreText"), L"0");
	EXPECT_EQ(bed.Cues.count("MiniGamesMusic"), 1);
}

TEST(GMiniGameAuctionSceneTest, RoundsDealTheirBandsAndNeverRepeatAnArrangement)
{
	CMiniGameBed bed;
	korvix::test::CScopedRandom random;
	GMiniGameAuctionScene* auction = openPlaying(bed);
	ASSERT_TRUE(auction);
	std::set<int> middlesLate;
	bool lowDropSeen = false;
	std::array<int, 3> before = auction->getZoneValues();
	// The pressed zone simply cycles, since a wrong choice deals again just as a right one does.
	// 400 rounds leave 395 after the fifth, enough for the late bands and the rarer low value to
	// be expected at least once.
	for (int round = 1; round <= 400; ++round) {
		EXPECT_FALSE(bed.press(auction, ZonePaths[round % 3]));
		ASSERT_EQ(auction->getRound(), round);
		const std::array<int, 3> values = auction->getZoneValues();
		std::array<int, 3> sorted = values;
		std::sort(sorted.begin(), sorted.end());
		const int middle = sorted[1];
		EXPECT_EQ(sorted[2], middle + 1);
		EXPECT_EQ(auction->getTopValue(), sorted[2]);
		// The highest lot is one above the middle and the lowest normally one below it, so a
		// middle of 3 gives 2, 3, 4. Only a middle of 5 may drop further: its lowest is 4 or 3,
		// beside a top of 6.
		if (middle == 5) {
			EXPECT_TRUE(sorted[0] == 4 || sorted[0] == 3) << sorted[0];
			lowDropSeen = lowDropSeen || sorted[0] == 3;
		} else {
			EXPECT_EQ(sorted[0], middle - 1);
		}
		if (round <= 2)
			EXPECT_EQ(middle, 2);
		else if (round <= 5)
			EXPECT_TRUE(middle == 3 || middle == 4) << middle;
		else
			middlesLate.insert(middle);
		// Only the arrangement has to change, not the set of values: {1, 2, 3} may be followed by
		// {2, 3, 1}. That matters in rounds 1 and 2, which deal the same three values as the
		// opening.
		EXPECT_NE(values, before) << "round " << round << " repeats the arrangement";
		before = values;
	}
	EXPECT_EQ(middlesLate, (std::set<int>{2, 3, 4, 5}));
	EXPECT_TRUE(lowDropSeen);
}

TEST(GMiniGameAuctionSceneTest, ARightChoiceScoresAndSendsATrailAWrongOneOnlyDealsAgain)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed);
	ASSERT_TRUE(auction);
	BaseNode* game = test::childAt(auction, "Scene/Game");
	ASSERT_TRUE(game);
	const uint32_t children = game->getChildCount();
	// The right zone is looked up anew for each press because the press before it dealt again. 67
	// is the first count that takes the score past 999 (66 * 15 = 990, 67 * 15 = 1,005), so the
	// thousands separator is covered too.
	for (int i = 0; i < 67; ++i)
		EXPECT_FALSE(bed.press(auction, ZonePaths[topZone(*auction)]));
	EXPECT_EQ(auction->getScore(), 67 * 15);
	EXPECT_EQ(textAt(auction, "Scene/UI/ScoreText"), L"1,005");
	ASSERT_EQ(game->getChildCount(), children + 67);
	// Trails are appended behind the children counted beforehand, so that count is the index of
	// the first one.
	auto* trail = nodeCast<GTextTrailNode>(game->getChild(children));
	ASSERT_TRUE(trail);
	EXPECT_EQ(textAt(trail, "Text"), L"15");

	// The next zone round cannot hold the highest value, as the values differ; a top zone of 2
	// wraps to 0.
	const int wrong = (topZone(*auction) + 1) % 3;
	EXPECT_FALSE(bed.press(auction, ZonePaths[wrong]));
	EXPECT_EQ(auction->getScore(), 67 * 15);
	EXPECT_EQ(auction->getRound(), 68);
	EXPECT_EQ(game->getChildCount(), children + 67);
}

TEST(GMiniGameAuctionSceneTest, TheFirstClickAfterThePromptStartsTheClockOnly)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = bed.openAuction();
	ASSERT_TRUE(auction);
	const std::array<int, 3> dealt = auction->getZoneValues();
	bed.advance(200);
	EXPECT_EQ(auction->getElapsedTime(), 0u);
	// Even the right zone is pressed here, to show that the press which starts play is not also
	// taken as a choice: round, score and deal stay as they were, and the clock runs only from now
	// on.
	EXPECT_FALSE(bed.press(auction, ZonePaths[topZone(*auction)]));
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	EXPECT_EQ(auction->getRound(), 0);
	EXPECT_EQ(auction->getScore(), 0);
	EXPECT_EQ(auction->getZoneValues(), dealt);
	bed.advance(100);
	EXPECT_EQ(auction->getElapsedTime(), 100u);
}

TEST(GMiniGameAuctionSceneTest, TheClockRunsDownAndTheGameEndsAtTheFirstTickPastTheLimit)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed, "<MiniGame><MaxLevelTime Value=\"2000\"/></MiniGame>");
	ASSERT_TRUE(auction);
	auto* sector = nodeCast<GEllipseSectorNode>(test::childAt(auction, "Scene/UI/Ellipse"));
	BaseNode* arrow = test::childAt(auction, "Scene/UI/LongArrow");
	ASSERT_TRUE(sector && arrow);
	bed.advance(500);
	// After 500 of 2000 there are 1500 left, shown as whole seconds rounded down. The arrow has
	// turned a quarter, 500 / 2000 * 360 = 90, and the sector covers the rest of the circle from
	// 90 to 360.
	EXPECT_EQ(textAt(auction, "Scene/UI/TimeLeft"), L"00:01");
	EXPECT_FLOAT_EQ(arrow->getRotation().Z, 90.f);
	EXPECT_EQ(sector->getAngle1(), 90);
	EXPECT_EQ(sector->getAngle2(), 360);
	bed.advance(1500);
	EXPECT_EQ(auction->getElapsedTime(), 2000u);
	EXPECT_EQ(textAt(auction, "Scene/UI/TimeLeft"), L"00:00");
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	// Reaching the limit exactly is not the end; elapsed time has to exceed it. The next tick
	// makes it 2010, and there the clock stops although time goes on.
	bed.advance(10);
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	bed.advance(600);
	EXPECT_EQ(auction->getElapsedTime(), 2010u) << "the clock stands";
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > GMiniGameAuctionScene > GBaseSceneNode > GBaseSceneNode");
}

class GMiniGameAuctionLimitTest : public testing::TestWithParam<const char*>
{
};

TEST_P(GMiniGameAuctionLimitTest, ALimitOfZeroOrBelowEndsAtTheFirstTickWithAFullTurn)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed, GetParam());
	ASSERT_TRUE(auction);
	bed.advance(10);
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	EXPECT_EQ(textAt(auction, "Scene/UI/TimeLeft"), L"00:00");
	EXPECT_FLOAT_EQ(test::childAt(auction, "Scene/UI/LongArrow")->getRotation().Z, 360.f);
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > GMiniGameAuctionScene > GBaseSceneNode > GBaseSceneNode");
}

// Covers no limit element, a negative limit and the lowest 32-bit value, which has no positive
// counterpart in 32 bits. Each must give 00:00 and a full turn of 360, not a share worked out by
// dividing by the limit.
INSTANTIATE_TEST_SUITE_P(Limits, GMiniGameAuctionLimitTest,
	testing::Values("<MiniGame/>", "<MiniGame><MaxLevelTime Value=\"-5\"/></MiniGame>",
		"<MiniGame><MaxLevelTime Value=\"-2147483648\"/></MiniGame>"));

TEST(GMiniGameAuctionSceneTest, AHoveredZoneKeepsThisRoundsPicture)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed);
	ASSERT_TRUE(auction);
	auto* zone = nodeCast<ControlNode>(test::childAt(auction, ZonePaths[0]));
	auto* money = nodeCast<SpriteNode>(test::childAt(auction, "Scene/Game/Zone1/Obj"));
	ASSERT_TRUE(zone && money);
	zone->setHovered(true);
	// Another zone is pressed so that the hovered one gets a new value without being touched
	// itself. Its picture must then be the hover version of the new value, not of the old one.
	EXPECT_FALSE(bed.press(auction, ZonePaths[1]));
	CContentManager* content = bed.game()->getContentManager();
	const std::string stem = "levels/minigame_auction/Money/" + std::to_string(auction->getZoneValues()[0]);
	// The pictures are compared by address, which relies on the content manager giving the same
	// texture for the same file. Both are held here until the states have been gone through.
	auto plain = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(stem + ".png"));
	auto pointer = CSmartPointer<AtlasTexture>::adopt(content->loadAtlasTexture(stem + "over.png"));
	ASSERT_TRUE(plain && pointer);
	EXPECT_EQ(money->getAtlasTexture(), pointer.get());
	for (const auto& [state, picture] : {std::pair{"Normal", plain.get()}, std::pair{"Pressed", plain.get()},
			 std::pair{"NormalHover", pointer.get()}}) {
		money->setState(NameId(state), nullptr, NameId());
		EXPECT_EQ(money->getAtlasTexture(), picture) << state;
	}
}

// The money may be mirrored, so each lot's number is its own text beside the
// picture: it follows the deal round after round, flipped picture or not.
TEST(GMiniGameAuctionSceneTest, EachLotShowsItsNumberBesideItsMoney)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed);
	ASSERT_TRUE(auction);
	bool flipped = false;
	for (int round = 1; round <= 12; ++round) {
		EXPECT_FALSE(bed.press(auction, ZonePaths[round % 3]));
		for (int zone = 0; zone < 3; ++zone) {
			SCOPED_TRACE("round " + std::to_string(round) + ", zone " + std::to_string(zone + 1));
			const std::string path = std::string(ZonePaths[zone]);
			EXPECT_EQ(textAt(auction, (path + "/Value").c_str()), std::to_wstring(auction->getZoneValues()[zone]));
			auto* money = nodeCast<SpriteNode>(test::childAt(auction, path + "/Obj"));
			ASSERT_TRUE(money);
			flipped = flipped || money->getFlipX();
		}
	}
	EXPECT_TRUE(flipped) << "no lot was mirrored: the case this covers did not come up";
}

class GMiniGameAuctionMenuTest : public testing::TestWithParam<bool>
{
};

TEST_P(GMiniGameAuctionMenuTest, TheMenuButtonLeavesToTheComicsOrThreePlacesBack)
{
	const bool comics = GetParam();
	CMiniGameBed bed;
	bed.showStandIn<GBaseSceneNode>();
	GMiniGameAuctionScene* auction = nullptr;
	if (comics) {
		// the comic's first panel clicked through: its second opens the auction
		SceneNode* comic = bed.open("scenes/ComicsScene1.kscn");
		ASSERT_TRUE(comic);
		bed.advance(600);
		for (int click = 0; click < 2; ++click) {
			EXPECT_TRUE(bed.press(comic, "Scene"));
			bed.advance(600);
		}
		auction = nodeCast<GMiniGameAuctionScene>(bed.advanceToScene(L"GMiniGameAuctionScene", 5000));
		// its start prompt comes in
		bed.advance(600);
	} else {
		auto map = CSmartPointer<SceneNode>::adopt(new test::CMapStandIn(ContentId(bed.game()->getContentManager(), "")));
		ASSERT_TRUE(bed.game()->getMainSceneManager()->getActiveScene()->openScene(map.get(), false));
		bed.advance(600);
		auction = bed.openAuctionOverActive(std::string());
	}
	ASSERT_TRUE(auction);
	EXPECT_TRUE(bed.press(auction, "Scene/UI/MenuButton"));
	EXPECT_EQ(auction->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN) << "the menu button is no playing action";
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), comics ? "GComicsScene > GBaseSceneNode" : "GBaseSceneNode");
}

INSTANTIATE_TEST_SUITE_P(Below, GMiniGameAuctionMenuTest, testing::Values(true, false),
	[](const testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Comics" : "Map"); });

TEST(GMiniGameAuctionSceneTest, AClickThroughTheWindowChoosesAZone)
{
	CMiniGameBed bed;
	GMiniGameAuctionScene* auction = openPlaying(bed);
	ASSERT_TRUE(auction);
	const int zone = topZone(*auction);
	// the middle of the zone, in the layout
	bed.clickLayout(112 + zone * 300 + 100, 240 + 125);
	bed.advance(300);
	EXPECT_EQ(auction->getRound(), 1) << "the zone reports its press when the money's \"Press\" has ended";
	EXPECT_EQ(auction->getScore(), 15);
	BaseNode* game = test::childAt(auction, "Scene/Game");
	auto* trail = nodeCast<GTextTrailNode>(game->getChild(game->getChildCount() - 1));
	ASSERT_TRUE(trail);
}

} // namespace
} // namespace quellbay
