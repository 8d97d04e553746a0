/*
 * Tests the hidden-object game in which objects may be found in any order, together with the star
 * burst shown for a find. SHiddenGame sets up a player and opens the scene; its helpers look nodes
 * up by name each time, as a found object leaves the tree. Tests that need an object after its
 * find hold it in a CSmartPointer first. Hints are followed through three things that change
 * together: the hinted object, the countdown and the trail.
 */
#include "engine/app/CProfile.h"
#include "engine/core/CLogger.h"
#include "engine/core/StringHelpers.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/actors/GHOHintParticlesNode.h"
#include "game/actors/GPathMovableNode.h"
#include "game/actors/GShieldStarNode.h"
#include "game/level/GLevelPaths.h"
#include "game/level/GProfileNumberList.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "game/minigames/GStarBurst.h"
#include "tests/game/minigames/HiddenObjectFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CMiniGameBed;
using test::SPixel;

constexpr const char* HitObjectsPath = "Scene/Game/HitObjects";

// The level index is set before the game is opened, and the score is later expected under that
// index, 7. Game and HitObjects are null if opening fails, so tests assert on Game first.
struct SHiddenGame
{
	SHiddenGame()
	{
		Player = Bed.addActivePlayer(L"Ann");
		Player->setInt("LevelIndex", 7);
		Player->setInt("MaxUnlockedLevelIndex", 7);
		Game = Bed.openGame<GMiniGameHiddenScene>(CMiniGameBed::HiddenFolder);
		HitObjects = Game ? test::childAt(Game, HitObjectsPath) : nullptr;
	}
	// Gives null once the object has been found, since it is then no longer a child of HitObjects.
	BaseNode* object(const char* name) const { return HitObjects->findChild(NameId(name), 1); }
	// A left press on an opaque pixel of the object that no earlier object takes.
	void clickOn(BaseNode* object)
	{
		// Ends as the sibling directly before the object, or null if the object comes first.
		// Earlier children win a click, so the pixel has to be chosen with them in mind.
		BaseNode* before = nullptr;
		for (uint32_t i = 0; i < HitObjects->getChildCount() && HitObjects->getChild(i) != object; ++i)
			before = HitObjects->getChild(i);
		const SPixel at = test::pixelOf(object, true, before);
		// A failure here returns only from this helper: the press is left out, but the calling
		// test carries on.
		ASSERT_TRUE(at.found()) << object->getName().toString();
		test::leftDownAt(Game, at);
	}
	bool pressHint() { return Bed.press(Game, "Scene/UI/HintButton"); }
	GPathMovableNode* trail() const
	{
		return nodeCast<GPathMovableNode>(test::childAt(Game, "Scene/Game/BgObjects/HintTrailNode"));
	}
	GHOHintParticlesNode* hintParticles() const
	{
		return nodeCast<GHOHintParticlesNode>(test::childAt(Game, "Scene/Game/BgObjects/HintParticles"));
	}

	CMiniGameBed Bed;
	CProfile* Player = nullptr;
	GMiniGameHiddenScene* Game = nullptr;
	BaseNode* HitObjects = nullptr;
};

TEST(GStarBurstTest, TheObjectsSizeGivesTheStarTimesAndTheRate)
{
	struct SCase
	{
		float Width, Height;
		float Start, End, Rate;
	};
	// In all rows the start time is four times the shorter side plus 80, and the end 180 later.
	// The rate is one and a half times the whole part of the two sides' sum, but at least 250. For
	// 120 x 67.9 that is 271.6 + 80 = 351.6, then 531.6, and 187 * 1.5 = 280.5, cut to 280. For 40
	// x 100 the sum gives only 210, so 250 holds.
	for (const SCase& c : {SCase{40, 100, 240, 420, 250}, SCase{200, 300, 880, 1060, 750}, SCase{100, 66.9f, 347.6f, 527.6f, 250},
			 SCase{101, 66.9f, 347.6f, 527.6f, 250}, SCase{120, 67.9f, 351.6f, 531.6f, 280}, SCase{0, 0, 80, 260, 250}}) {
		SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
		const SStarBurst burst = SStarBurst::forBounds(irr::core::vector3df(c.Width, c.Height, 0));
		EXPECT_FLOAT_EQ(burst.Accel1StartTimeRange.X, c.Start);
		EXPECT_FLOAT_EQ(burst.Accel1StartTimeRange.Y, c.Start);
		EXPECT_FLOAT_EQ(burst.Accel1EndTimeRange.X, c.End);
		EXPECT_FLOAT_EQ(burst.Accel1EndTimeRange.Y, c.End);
		EXPECT_FLOAT_EQ(burst.ObjectsPerSecRange.X, c.Rate);
		EXPECT_FLOAT_EQ(burst.ObjectsPerSecRange.Y, c.Rate);
	}
}

TEST(GStarBurstTest, ABurstSetsTheTemplateMovesTheSpawnerToTheCentreAndDropsEarlierStars)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	auto* spawner = nodeCast<SpawnerNode>(test::childAt(run.Game, "Scene/Game/BgObjects/FoundNode"));
	auto* star = nodeCast<GShieldStarNode>(
		run.Bed.game()->getMainSceneManager()->getTemplateCollection()->getTemplate(NameId("HOFoundStarNode")));
	ASSERT_TRUE(spawner && star);
	BaseNode* tree = run.object("Tree");
	ASSERT_TRUE(tree);
	burstStarsAt(spawner, *tree);
	EXPECT_EQ(test::stateOf(spawner), "On");
	EXPECT_EQ(spawner->getPosition(), tree->getPosition() + irr::core::vector3df(32, 40, 0));
	// The centre offset of 32 and 40 means a tree of 64 x 80: 4 * 64 + 80 = 336, and 516 at the
	// end. The settings go into the shared template, so they are read there and not from a star.
	EXPECT_EQ(star->getRange(GShieldStarNode::Accel1StartTimeRange), irr::core::vector2df(336, 336));
	EXPECT_EQ(star->getRange(GShieldStarNode::Accel1EndTimeRange), irr::core::vector2df(516, 516));
	EXPECT_EQ(spawner->getObjectsPerSecRange(), irr::core::vector2df(250, 250));
	// Gives the first burst time to make some stars; without any, the check that the second burst
	// clears them would prove nothing.
	run.Bed.advance(60);
	ASSERT_GT(spawner->getChildCount(), 0u);
	burstStarsAt(spawner, *run.object("Ball"));
	EXPECT_EQ(spawner->getChildCount(), 0u) << "the stars of the burst before";
	run.Bed.advance(600);
	EXPECT_FALSE(spawner->isEnabled()) << "a burst is short";

	// no spawner, or no star template: nothing, and finding goes on
	burstStarsAt(nullptr, *tree);
	auto bare = CSmartPointer<SpawnerNode>::adopt(new SpawnerNode(ContentId()));
	burstStarsAt(bare.get(), *tree);
	// The state is still empty, so the spawner was never switched on.
	EXPECT_EQ(test::stateOf(bare.get()), "");
}

class GMiniGameHiddenOrderTest : public testing::TestWithParam<std::vector<int>>
{
};

TEST_P(GMiniGameHiddenOrderTest, AnyFindingOrderCountsDownAndTheLastStoresTheExpertScore)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	ASSERT_EQ(run.HitObjects->getChildCount(), 6u);
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/ObjCount"), L"6");
	// Holds the objects before play begins: a find takes the child out and moves the indices of
	// those behind it, while these positions stay fixed and the removed nodes can still be
	// examined.
	std::vector<CSmartPointer<BaseNode>> objects;
	for (uint32_t i = 0; i < 6; ++i)
		objects.emplace_back(run.HitObjects->getChild(i));
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	int left = 6;
	for (int index : GetParam()) {
		// the middle of an object's drawn bounds finds it, as a player aims
		test::leftDownAt(run.Game, test::centreOf(objects[index].get()));
		--left;
		EXPECT_EQ(run.HitObjects->getChildCount(), static_cast<uint32_t>(left));
		EXPECT_EQ(objects[index]->getParent(), nullptr);
		EXPECT_EQ(test::textOf(run.Game, "Scene/UI/ObjCount"), std::to_wstring(left));
		run.Bed.advance(10);
		EXPECT_EQ(run.Bed.Cues.count("ObjFound"), 6 - left);
		// Play goes on until the last object, whichever it is, and ends with that find, without
		// waiting for a tick that runs out the clock.
		EXPECT_EQ(run.Game->getIntroPhase(), left > 0 ? GMiniGameScene::EIP_PLAYING : GMiniGameScene::EIP_FINISHED);
	}
	EXPECT_EQ(run.Game->getScore(), 600);
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.sceneStack(), "GMiniCompletedScene > GMiniGameHiddenScene > GBaseSceneNode > GBaseSceneNode");
	// The stored list is indexed by level, and the player was set to level 7.
	EXPECT_EQ(GProfileNumberList::read(run.Player->getStringW("Scores"))[7], 600);
}

INSTANTIATE_TEST_SUITE_P(Orders, GMiniGameHiddenOrderTest,
	testing::Values(std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{5, 4, 3, 2, 1, 0}, std::vector<int>{2, 5, 0, 3, 1, 4}));

TEST(GMiniGameHiddenSceneTest, OfTwoOverlappingObjectsTheEarlierChildIsFound)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	CSmartPointer<BaseNode> ball(run.object("Ball"));
	CSmartPointer<BaseNode> shell(run.object("Shell"));
	const SPixel both = test::pixelOfBoth(ball.get(), shell.get());
	ASSERT_TRUE(both.found()) << "the content's ball and shell overlap";
	// the objects after them over the same point too, the middle of each on it
	const irr::core::vector3df point(static_cast<float>(both.X), static_cast<float>(both.Y), 0.f);
	std::vector<CSmartPointer<BaseNode>> later;
	for (const char* name : {"Flag", "Heart", "Tree"}) {
		BaseNode* object = run.object(name);
		// Positions are relative to HitObjects, so the point is first brought from screen space
		// into the parent's space. Taking off half the bounds then puts the object's middle on it;
		// the depth is left alone.
		irr::core::matrix4 inverse;
		ASSERT_TRUE(run.HitObjects->getAbsoluteTransform().getInverse(inverse));
		irr::core::vector3df local = point;
		inverse.transformVect(local);
		const irr::core::vector3df& bounds = object->getBounds();
		object->setPosition(irr::core::vector3df(local.X - bounds.X / 2, local.Y - bounds.Y / 2, object->getPosition().Z));
		later.emplace_back(object);
	}
	// Proves before the click that each moved object really could be hit at the point. Otherwise
	// they might stay in the tree merely for being missed, not because the earlier child won.
	run.Bed.advance(10);
	for (const auto& object : later)
		ASSERT_TRUE(object->findNodeAt(point)) << object->getName().toString();
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	test::leftDownAt(run.Game, both);
	EXPECT_EQ(ball->getParent(), nullptr);
	EXPECT_EQ(shell->getParent(), run.HitObjects);
	for (const auto& object : later)
		EXPECT_EQ(object->getParent(), run.HitObjects) << object->getName().toString();
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/ObjCount"), L"5");
}

TEST(GMiniGameHiddenSceneTest, ATransparentPixelInsideTheBoundsFindsNothing)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	BaseNode* umbrella = run.object("Umbrella");
	// A pixel within the umbrella's bounds where its picture is transparent; the hit test goes by
	// the picture, not by the rectangle.
	const SPixel clear = test::pixelOf(umbrella, false);
	ASSERT_TRUE(clear.found());
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	test::leftDownAt(run.Game, clear);
	run.Bed.advance(10);
	EXPECT_EQ(run.HitObjects->getChildCount(), 6u);
	EXPECT_EQ(run.Bed.Cues.count("ObjFound"), 0);
	EXPECT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
}

TEST(GMiniGameHiddenSceneTest, TheClickThatStartsPlayFindsNothingAndClicksBeforeThePromptDoNothing)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	// Opening has already brought the prompt in, so the phase is put back by hand. The same click
	// is then made in three phases: ignored before the prompt, starting play at the prompt, and
	// finding the tree in play.
	run.Game->setIntroPhase(GMiniGameScene::EIP_PROMPT_HIDDEN);
	run.clickOn(run.object("Tree"));
	EXPECT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_HIDDEN);
	run.Bed.advance(300);
	ASSERT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	run.clickOn(run.object("Tree"));
	EXPECT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_PLAYING);
	EXPECT_EQ(run.HitObjects->getChildCount(), 6u);
	run.clickOn(run.object("Tree"));
	EXPECT_EQ(run.HitObjects->getChildCount(), 5u);
}

TEST(GMiniGameHiddenSceneTest, AFoundObjectIsFreed)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	CSmartPointer<BaseNode> flag(run.object("Flag"));
	ASSERT_TRUE(run.pressHint());
	run.Game->setIntroPhase(GMiniGameScene::EIP_PLAYING);
	run.clickOn(flag.get());
	run.Bed.advance(100);
	// The test's own pointer accounts for one reference. Anything the scene still kept after the
	// find would show as a higher count.
	EXPECT_EQ(flag->getReferenceCount(), 1) << "only the test holds it";
	// the hinted object too
	CSmartPointer<BaseNode> hinted(run.Game->getHintedObject());
	ASSERT_TRUE(hinted);
	run.clickOn(hinted.get());
	run.Bed.advance(100);
	EXPECT_EQ(run.Game->getHintedObject(), nullptr);
	EXPECT_EQ(hinted->getReferenceCount(), 1);
}

TEST(GMiniGameHiddenSceneTest, TwoHintsWithinTheCountdownGiveOneTrailAndTwoCues)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	// Must stand before the first hint, whose choice of object is the draw to be compared: the
	// twin's next value modulo the six children.
	korvix::test::CScopedRandom random;
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	// Clears out cues played so far, so that the counts below belong to the two hints.
	run.Bed.Cues.take();
	EXPECT_TRUE(run.pressHint());
	BaseNode* hinted = run.Game->getHintedObject();
	ASSERT_TRUE(hinted);
	EXPECT_EQ(hinted, run.HitObjects->getChild(random.twin().next() % 6));
	GPathMovableNode* trail = run.trail();
	ASSERT_TRUE(trail && trail->isMoving());
	EXPECT_FLOAT_EQ(trail->getVelocity(), 275.f);
	EXPECT_EQ(trail->getFinishName(), NameId("HintFinished"));
	EXPECT_FALSE(trail->isLooping());
	EXPECT_EQ(trail->getPointsLeft(), 13u) << "the object's ring, first point to last";
	EXPECT_EQ(test::stateOf(run.hintParticles()), "HintOn");
	const irr::core::vector3df& bounds = hinted->getBounds();
	EXPECT_EQ(run.hintParticles()->getPosition(), hinted->getPosition() + irr::core::vector3df(bounds.X / 2, bounds.Y / 2, 0));
	// Both ends of each range are equal, which fixes the radii at half the object's size. The
	// particle rate is the root of its area, cut to a whole number: an object of 64 x 80 gives 71.
	EXPECT_EQ(run.hintParticles()->getSettings().EmitRadiusXRange, irr::core::vector2df(bounds.X / 2, bounds.X / 2));
	EXPECT_EQ(run.hintParticles()->getSettings().EmitRadiusYRange, irr::core::vector2df(bounds.Y / 2, bounds.Y / 2));
	EXPECT_EQ(run.hintParticles()->getSettings().PPS, static_cast<int32_t>(std::sqrt(bounds.X * bounds.Y)));

	run.Bed.advance(1000);
	const size_t pointsLeft = trail->getPointsLeft();
	EXPECT_TRUE(run.pressHint());
	EXPECT_EQ(run.Game->getHintedObject(), hinted);
	EXPECT_EQ(trail->getPointsLeft(), pointsLeft) << "the trail was not sent again";
	// A hint starts the countdown at 4000, and 1000 have passed. The second press neither restarts
	// it nor sends the trail again; it only plays the cue.
	EXPECT_EQ(run.Game->getHintCountdown(), 3000);
	run.Bed.advance(10);
	EXPECT_EQ(run.Bed.Cues.count("HOHint"), 2);

	// the countdown runs out: the sparkle goes off, the next hint sends the trail again
	run.Bed.advance(2990);
	EXPECT_EQ(run.Game->getHintCountdown(), 0);
	EXPECT_EQ(test::stateOf(run.hintParticles()), "HintOff");
	EXPECT_TRUE(run.pressHint());
	EXPECT_EQ(run.Game->getHintedObject(), hinted) << "the hinted object stays until found";
	EXPECT_EQ(run.Game->getHintCountdown(), 4000);
	EXPECT_EQ(trail->getPointsLeft(), 13u);
}

TEST(GMiniGameHiddenSceneTest, FindingTheHintedObjectEndsItsHintAndTheNextHintChoosesAnew)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	ASSERT_TRUE(run.pressHint());
	CSmartPointer<BaseNode> hinted(run.Game->getHintedObject());
	ASSERT_TRUE(hinted);
	run.Bed.advance(500);
	ASSERT_TRUE(run.trail()->isMoving());
	run.clickOn(hinted.get());
	EXPECT_EQ(run.Game->getHintedObject(), nullptr);
	// -1 means that no hint is active, unlike 0, which is a hint that has run out with its object
	// still chosen. The next hint therefore need not wait for the rest of the 4000.
	EXPECT_EQ(run.Game->getHintCountdown(), -1);
	EXPECT_FALSE(run.trail()->isMoving());
	EXPECT_EQ(test::stateOf(run.hintParticles()), "HintOff");
	ASSERT_TRUE(run.pressHint());
	ASSERT_TRUE(run.Game->getHintedObject());
	EXPECT_EQ(run.Game->getHintedObject()->getParent(), run.HitObjects);
	EXPECT_EQ(run.Game->getHintCountdown(), 4000) << "given at once";
	EXPECT_TRUE(run.trail()->isMoving());
}

class GMiniGameHiddenHintPhaseTest : public testing::TestWithParam<int>
{
};

// A real click: the left press reaches the game before the button reports it.
TEST_P(GMiniGameHiddenHintPhaseTest, TheHintButtonAtThePromptStartsPlayAndHintsBeforeItOnlyHints)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	const SPixel at = test::centreOf(test::childAt(run.Game, "Scene/UI/HintButton"));
	run.Game->setIntroPhase(GetParam());
	run.Bed.click(at.X, at.Y);
	// Long enough for the button to report its press, yet short of the 300 the prompt takes to
	// appear, so the hidden phase can still be seen unchanged.
	run.Bed.advance(200);
	EXPECT_EQ(run.Game->getIntroPhase(),
		GetParam() == GMiniGameScene::EIP_PROMPT_SHOWN ? GMiniGameScene::EIP_PLAYING : GMiniGameScene::EIP_PROMPT_HIDDEN);
	EXPECT_TRUE(run.Game->getHintedObject());
	EXPECT_TRUE(run.trail()->isMoving());
	EXPECT_EQ(run.Bed.Cues.count("HOHint"), 1);
	// The press on the button also passes through the game, and must not be taken as a find.
	EXPECT_EQ(run.HitObjects->getChildCount(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Phases, GMiniGameHiddenHintPhaseTest,
	testing::Values(GMiniGameScene::EIP_PROMPT_HIDDEN, GMiniGameScene::EIP_PROMPT_SHOWN));

TEST(GMiniGameHiddenSceneTest, RealClicksFindAnObjectAndReachTheButtons)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	const SPixel at = test::pixelOf(run.object("Heart"), true);
	ASSERT_TRUE(at.found());
	run.Bed.mouseMove(at.X, at.Y);
	run.Bed.click(at.X, at.Y);
	run.Bed.advance(10);
	EXPECT_FALSE(run.object("Heart"));
	EXPECT_EQ(run.Bed.Cues.count("ObjFound"), 1);
	const SPixel menu = test::centreOf(test::childAt(run.Game, "Scene/UI/MenuButton"));
	run.Bed.mouseMove(menu.X, menu.Y);
	run.Bed.click(menu.X, menu.Y);
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.sceneStack(), "GBaseSceneNode");
}

TEST(GMiniGameHiddenSceneTest, TheClockCountsFromEntryAndTheLimitIsShown)
{
	SHiddenGame run;
	ASSERT_TRUE(run.Game);
	EXPECT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	// The scene has been open since before its prompt came in, and that time is part of the clock,
	// so the elapsed time is not zero here.
	EXPECT_GE(run.Game->getElapsedTime(), 300u) << "the prompt's time counts";
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/TimeCurr"), L"03:00");
	run.Bed.advance(1000);
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/TimeTarg"), formatMinutesSeconds(run.Game->getElapsedTime()));
}

} // namespace
} // namespace quellbay
