/*
 * Tests the hidden-object game in which objects must be found one at a time in a dealt order, then
 * runs the tests it shares with GMiniGameHiddenScene. SHidden2Game opens the scene and looks up
 * the wanted object afresh from the search order and the current item, so its helpers follow the
 * game as objects are found. A find hides the object, moves the preview on and stops the hint
 * trail. The configuration table feeds XML straight to a scene that was never opened, while the
 * shared tests take a level folder as their parameter.
 */
#include "engine/app/CProfile.h"
#include "engine/content/CContentManager.h"
#include "engine/core/CLogger.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/BaseEmitter.h"
#include "engine/nodes/ParticleSystemNode.h"
#include "engine/nodes/SpawnerNode.h"
#include "engine/nodes/SpriteNode.h"
#include "engine/scene/SceneManager.h"
#include "game/actors/GPathMovableNode.h"
#include "game/level/GLevelPaths.h"
#include "game/minigames/GMiniGameHidden2Scene.h"
#include "game/minigames/GMiniGameHiddenScene.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/game/minigames/HiddenObjectFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace quellbay {
namespace {

using namespace korvix;
using test::CMiniGameBed;
using test::SPixel;

// Game and HitObjects stay null if the scene does not open, so a test has to assert on Game before
// calling a helper. The pointers are borrowed; the test must not release them.
struct SHidden2Game
{
	explicit SHidden2Game(const std::string& configuration = std::string())
	{
		Game = Bed.openGame<GMiniGameHidden2Scene>(CMiniGameBed::Hidden2Folder, configuration);
		HitObjects = Game ? test::childAt(Game, "Scene/Game/HitObjects") : nullptr;
	}
	// Valid only while something is left to find: once the last object is found, the current item
	// is past the end of the order.
	BaseNode* wanted() const { return Game->getSearchOrder()[Game->getCurrentItem()].get(); }
	// Needs one more object after the wanted one, so it cannot be used when the last is being
	// sought.
	BaseNode* other() const { return Game->getSearchOrder()[Game->getCurrentItem() + 1].get(); }
	SPixel onWanted() const { return test::pixelOf(wanted(), true); }
	GPathMovableNode* trail() const
	{
		return nodeCast<GPathMovableNode>(test::childAt(Game, "Scene/Game/BgObjects/HintTrailNode"));
	}
	SpriteNode* preview() const { return nodeCast<SpriteNode>(test::childAt(Game, "Scene/UI/PrevewImage")); }

	CMiniGameBed Bed;
	GMiniGameHidden2Scene* Game = nullptr;
	BaseNode* HitObjects = nullptr;
};

TEST(GMiniGameHidden2SceneTest, TheOrderIsDealtAtLoadAsTheGeneratorSays)
{
	CMiniGameBed bed;
	auto game = CSmartPointer<GMiniGameHidden2Scene>::adopt(
		new GMiniGameHidden2Scene(ContentId(bed.game()->getContentManager(), "")));
	BaseNode* parent = game.get();
	for (const char* name : {"Scene", "Game", "HitObjects"}) {
		parent = parent->addNewChild<BaseNode>();
		parent->setName(NameId(name));
	}
	std::vector<BaseNode*> left;
	for (int i = 0; i < 6; ++i)
		left.push_back(parent->addNewChild<BaseNode>());
	// Set up after the tree is built and directly before loading, so that the twin's first draw
	// matches the first draw of the deal.
	korvix::test::CScopedRandom random;
	game->onLoaded();
	std::vector<BaseNode*> expected;
	// Each draw picks among the objects left, and the last of them fills the gap. With objects 0
	// to 5, a draw of 8 takes number 2 and moves 5 into its place; a following draw of 7 then
	// gives 7 % 5 = 2 and takes 5. Closing the gap by shifting would give a different order.
	while (!left.empty()) {
		const size_t k = random.twin().nextMT() % left.size();
		expected.push_back(left[k]);
		left[k] = left.back();
		left.pop_back();
	}
	std::vector<BaseNode*> dealt;
	for (const auto& object : game->getSearchOrder())
		dealt.push_back(object.get());
	EXPECT_EQ(dealt, expected);
}

TEST(GMiniGameHidden2SceneTest, EnteredAgainTheOrderIsNotDealtAgain)
{
	SHidden2Game run;
	ASSERT_TRUE(run.Game);
	std::vector<BaseNode*> dealt;
	for (const auto& object : run.Game->getSearchOrder())
		dealt.push_back(object.get());
	ASSERT_EQ(dealt.size(), 5u);
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	test::leftDownAt(run.Game, run.onWanted());
	ASSERT_EQ(run.Game->getCurrentItem(), 1u);
	// The event that marks the scene as active is sent by hand, as if the scene were entered a
	// second time. Progress goes back to the first item while the order keeps what was dealt at
	// load.
	CScopedEvent<CEventSceneActiveChanged> entered(static_cast<BaseNode*>(nullptr), static_cast<BaseNode*>(run.Game), true);
	EXPECT_TRUE(run.Game->onEvent(entered.get()));
	EXPECT_EQ(run.Game->getCurrentItem(), 0u);
	for (size_t i = 0; i < dealt.size(); ++i)
		EXPECT_EQ(run.Game->getSearchOrder()[i].get(), dealt[i]) << i;
}

TEST(GMiniGameHidden2SceneTest, OnlyTheWantedObjectIsFoundItHidesAndThePreviewMovesOnCentred)
{
	SHidden2Game run;
	ASSERT_TRUE(run.Game);
	SpriteNode* preview = run.preview();
	ASSERT_TRUE(preview);
	EXPECT_EQ(preview->getImageStretchX(), SpriteNode::ESTRETCH_FOLLOW);
	EXPECT_EQ(preview->getImageStretchY(), SpriteNode::ESTRETCH_FOLLOW);
	CContentManager* content = run.Bed.game()->getContentManager();
	// Loads the picture that belongs to an object through the game's own name-to-file list. The
	// comparison is by address, so it relies on a second load of the file giving the texture the
	// preview holds.
	auto pictureOf = [&](BaseNode* object) {
		const std::string file = run.Game->getPreviewFiles().at(object->getName());
		return CSmartPointer<AtlasTexture>::adopt(
			content->loadAtlasTexture(std::string(GMiniGameHidden2Scene::PreviewFolder) + file + ".png"));
	};
	EXPECT_EQ(preview->getAtlasTexture(), pictureOf(run.wanted()).get());
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/ObjCount"), L"5");
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));

	// Taken before the find, because wanted() names the next object afterwards.
	CSmartPointer<BaseNode> first(run.wanted());
	BaseNode* second = run.other();
	// The pixel must be free of the wanted object, or the click would count as finding it and the
	// check that nothing happens would fail.
	test::leftDownAt(run.Game, test::pixelOf(second, true, first.get()));
	run.Bed.advance(10);
	EXPECT_EQ(run.Game->getCurrentItem(), 0u) << "another object's click does nothing";
	EXPECT_TRUE(second->isVisible());
	EXPECT_EQ(run.Bed.Cues.count("ObjFound"), 0);

	test::leftDownAt(run.Game, run.onWanted());
	run.Bed.advance(10);
	EXPECT_EQ(run.Game->getCurrentItem(), 1u);
	EXPECT_FALSE(first->isVisible());
	EXPECT_EQ(first->getParent(), run.HitObjects) << "it stays in the tree";
	EXPECT_EQ(run.Bed.Cues.count("ObjFound"), 1);
	EXPECT_EQ(test::textOf(run.Game, "Scene/UI/ObjCount"), L"4");
	EXPECT_EQ(preview->getAtlasTexture(), pictureOf(second).get());
	// A preview without size would have a centre of zero and pass the next check without proving
	// anything.
	const irr::core::vector3df& bounds = preview->getBounds();
	EXPECT_GT(bounds.X, 0.f);
	// The centre is rounded to whole pixels, halves upwards: a width of 51 gives floor(25.5 + 0.5)
	// = 26, a width of 50 gives 25.
	EXPECT_EQ(preview->getPivotPoint(),
		irr::core::vector2df(std::floor(bounds.X / 2 + 0.5f), std::floor(bounds.Y / 2 + 0.5f)))
		<< "about its centre";
	auto* spawner = nodeCast<SpawnerNode>(test::childAt(run.Game, "Scene/Game/BgObjects/FoundNode"));
	ASSERT_TRUE(spawner);
	// The found effect is placed at the middle of the object, its position plus half its bounds.
	EXPECT_EQ(spawner->getPosition(),
		first->getPosition() + irr::core::vector3df(first->getBounds().X / 2, first->getBounds().Y / 2, 0));

	// a hidden object is not found again; the rest in order end the game
	test::leftDownAt(run.Game, test::pixelOf(first.get(), true));
	EXPECT_EQ(run.Game->getCurrentItem(), 1u);
	// Four objects are left, and each find moves wanted() on to the next. The loop must stop after
	// the fourth, which ends the game.
	for (uint32_t found = 1; found < 5; ++found)
		test::leftDownAt(run.Game, test::centreOf(run.wanted()));
	EXPECT_EQ(run.Game->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	EXPECT_EQ(run.Game->getScore(), 600);
	run.Bed.advance(600);
	EXPECT_EQ(run.Bed.sceneStack(), "GMiniCompletedScene > GMiniGameHidden2Scene > GBaseSceneNode > GBaseSceneNode");
}

TEST(GMiniGameHidden2SceneTest, TheHintButtonRunsThePathFourTimesOnAnIdleTrailAndOnlyPlaysTheCueOnARunningOne)
{
	SHidden2Game run;
	ASSERT_TRUE(run.Game);
	GPathMovableNode* trail = run.trail();
	ASSERT_TRUE(trail);
	auto* particles = nodeCast<ParticleSystemNode>(test::childAt(trail, "Particles"));
	ASSERT_TRUE(particles && particles->getEmitter());
	EXPECT_FALSE(trail->isMoving());
	EXPECT_TRUE(run.Bed.press(run.Game, "Scene/UI/HintButton")) << "in any phase";
	ASSERT_TRUE(trail->isMoving());
	// A ring has 13 points and the button queues it four times, 52 in all. A resting pointer
	// queues a single ring, so the count tells the two apart.
	EXPECT_EQ(trail->getPointsLeft(), 4u * 13u);
	EXPECT_FLOAT_EQ(trail->getVelocity(), 220.f);
	EXPECT_EQ(trail->getFinishName(), NameId("HintFinished"));
	EXPECT_EQ(particles->getEmitter()->getPPSRange(), irr::core::vector2df(60, 60));
	const GLevelPath* path = run.Game->getHintPaths()->getCarPaths(run.wanted()->getName()).at(0);
	EXPECT_EQ(trail->getRoute().back(), irr::core::vector2df(path->getPoints()[0].X, path->getPoints()[0].Y));

	run.Bed.advance(500);
	// With the trail still on its way, a second press must leave the route as it is; starting
	// again would put the count back to 52. The cue is played for both presses.
	const size_t left = trail->getPointsLeft();
	EXPECT_TRUE(run.Bed.press(run.Game, "Scene/UI/HintButton"));
	EXPECT_EQ(trail->getPointsLeft(), left);
	run.Bed.advance(10);
	EXPECT_EQ(run.Bed.Cues.count("HOHint"), 2);

	// found: the trail stops
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	test::leftDownAt(run.Game, run.onWanted());
	EXPECT_FALSE(trail->isMoving());
}

TEST(GMiniGameHidden2SceneTest, APointerRestingOnTheWantedObjectKeepsTheTrailCircling)
{
	// The velocity is high enough for a ring to be finished within a tick or two, so the trail can
	// only keep moving if it is sent round again.
	SHidden2Game run("<MiniGame><HintPaths Value=\"levels/minigame_hidden2/HintPaths.xml\"/>"
					 "<HintTrailVelocity Value=\"5000\"/><HintTrailPPS Value=\"7\"/></MiniGame>");
	ASSERT_TRUE(run.Game);
	GPathMovableNode* trail = run.trail();
	const SPixel on = run.onWanted();
	ASSERT_TRUE(on.found());
	test::pointerMoveTo(run.Game, SPixel{1000, 10});
	EXPECT_FALSE(run.Game->isPointerOverItem());
	EXPECT_FALSE(trail->isMoving());
	test::pointerMoveTo(run.Game, on);
	EXPECT_TRUE(run.Game->isPointerOverItem());
	ASSERT_TRUE(trail->isMoving());
	EXPECT_EQ(trail->getPointsLeft(), 13u) << "once round";
	// fast: one round ends within a tick or two, and the tick sends it again
	for (int i = 0; i < 5; ++i) {
		run.Bed.advance(100);
		EXPECT_TRUE(trail->isMoving()) << i;
	}
	// Leaving the object does not stop the trail at once. It only ends the repeats, and the round
	// under way runs out within the next 300.
	test::pointerMoveTo(run.Game, SPixel{1000, 10});
	EXPECT_FALSE(run.Game->isPointerOverItem());
	run.Bed.advance(300);
	EXPECT_FALSE(trail->isMoving()) << "the pointer left: the last round ended";
}

TEST(GMiniGameHidden2SceneTest, RealPointerMovesAndClicksThroughTheWindow)
{
	SHidden2Game run;
	ASSERT_TRUE(run.Game);
	ASSERT_TRUE(test::startPlay(run.Bed, run.Game));
	const SPixel on = run.onWanted();
	// The pointer is moved before the click because the hover check depends on a move event
	// reaching the game.
	run.Bed.mouseMove(on.X, on.Y);
	run.Bed.advance(10);
	EXPECT_TRUE(run.Game->isPointerOverItem());
	EXPECT_TRUE(run.trail()->isMoving());
	run.Bed.click(on.X, on.Y);
	run.Bed.advance(10);
	EXPECT_EQ(run.Game->getCurrentItem(), 1u);
	const SPixel hint = test::centreOf(test::childAt(run.Game, "Scene/UI/HintButton"));
	run.Bed.mouseMove(hint.X, hint.Y);
	run.Bed.click(hint.X, hint.Y);
	run.Bed.advance(300);
	EXPECT_EQ(run.Bed.Cues.count("HOHint"), 1);
	// More than 13 points can only come from the button, since a hover round never queues more
	// than one ring. The find just before had stopped the earlier trail.
	EXPECT_EQ(run.trail()->getPointsLeft() > 13u, true) << "the button's four rounds";
}

TEST(GMiniGameHidden2SceneTest, NothingToFindFinishesAtEntryWithTheExpertScore)
{
	CMiniGameBed bed;
	korvix::test::CTemporaryFolder pack;
	pack.writeFile("levels/empty_hidden/Level.kscn",
		"<?xml version=\"1.0\"?>\n<SceneNode Type=\"GMiniGameHidden2Scene\"><SceneNode Type=\"ControlNode\">"
		"<Properties><string Name=\"Name\" Value=\"Scene\"/></Properties></SceneNode></SceneNode>\n");
	pack.writeFile("levels/empty_hidden/MiniGameConfiguration.xml", "<MiniGame><ExpertScore Value=\"77\"/></MiniGame>");
	// The folder has to be mounted before the game is opened from it, and the log capture must be
	// in place by then too, as the warning comes during opening.
	bed.application()->getFileSystem()->addArchive(pack.path());
	korvix::test::CScopedLogCapture log;
	auto* game = bed.openGame<GMiniGameHidden2Scene>("levels/empty_hidden/");
	ASSERT_TRUE(game);
	EXPECT_TRUE(log.contains("Hidden-object scene without \"Scene/Game/HitObjects\": nothing can be found", ELL_WARNING));
	// With no objects the game is over on entry without a click, and the score is the configured
	// expert score of 77.
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_FINISHED);
	EXPECT_EQ(game->getScore(), 77);
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "GMiniCompletedScene > GMiniGameHidden2Scene > GBaseSceneNode > GBaseSceneNode");
}

// --- the configuration

struct SElementsCase
{
	const char* Name;
	const char* Xml;
	float Velocity;
	int32_t Pps;
	std::map<std::string, std::string> Previews;
	const char* Logged;
};

// GoogleTest finds this function through the type's namespace and prints the case by name instead
// of as raw bytes.
void PrintTo(const SElementsCase& c, std::ostream* out) { *out << c.Name; }

class GMiniGameHidden2ElementsTest : public testing::TestWithParam<SElementsCase>
{
};

TEST_P(GMiniGameHidden2ElementsTest, TheGamesElementsAreRead)
{
	const SElementsCase& c = GetParam();
	CMiniGameBed bed;
	auto game = CSmartPointer<GMiniGameHidden2Scene>::adopt(
		new GMiniGameHidden2Scene(ContentId(bed.game()->getContentManager(), "")));
	korvix::test::CScopedLogCapture log;
	korvix::test::CLevelXml xml(c.Xml);
	EXPECT_TRUE(game->readConfiguration(xml.reader()));
	EXPECT_FLOAT_EQ(game->getHintTrailVelocity(), c.Velocity);
	EXPECT_EQ(game->getHintTrailPPS(), c.Pps);
	// The names are turned into strings so that they can be compared with the table's map.
	std::map<std::string, std::string> previews;
	for (const auto& [name, file] : game->getPreviewFiles())
		previews[name.toString()] = file;
	EXPECT_EQ(previews, c.Previews);
	// The expert score comes last in every row, so reading 9 proves that the elements before it
	// left the reader in the right place.
	EXPECT_EQ(game->getExpertScore(), 9) << "what follows is read too";
	if (c.Logged)
		EXPECT_TRUE(log.contains(c.Logged, ELL_ERROR));
}

// An absent element keeps the default of 100, but one without a Value reads as 0. A second
// ItemsToFind replaces the first instead of adding to it, even when it is empty; within a list a
// repeated name takes the later file, other elements are passed over, and an item without a
// Filename gets an empty one. A file name with a slash or backslash is refused by itself: of A, B,
// C and D only D remains.
INSTANTIATE_TEST_SUITE_P(Elements, GMiniGameHidden2ElementsTest,
	testing::Values(SElementsCase{"Absent", "<MiniGame><ExpertScore Value=\"9\"/></MiniGame>", 100.f, 100, {}, nullptr},
		SElementsCase{"NoValue", "<MiniGame><HintTrailVelocity/><HintTrailPPS/><ExpertScore Value=\"9\"/></MiniGame>", 0.f,
			0, {}, nullptr},
		SElementsCase{"Values",
			"<MiniGame><HintTrailVelocity Value=\"12.5\"/><HintTrailPPS Value=\"33\"/><ExpertScore Value=\"9\"/></MiniGame>",
			12.5f, 33, {}, nullptr},
		SElementsCase{"TwoListsTheLastHolds",
			"<MiniGame><ItemsToFind><Item Name=\"A\" Filename=\"a\"/></ItemsToFind>"
			"<ItemsToFind><Item Name=\"B\" Filename=\"b\"/><Other/><Item Name=\"C\"/></ItemsToFind>"
			"<ExpertScore Value=\"9\"/></MiniGame>",
			100.f, 100, {{"B", "b"}, {"C", ""}}, nullptr},
		SElementsCase{"ARepeatedNameTakesTheLater",
			"<MiniGame><ItemsToFind><Item Name=\"A\" Filename=\"a\"/><Item Name=\"A\" Filename=\"a2\"/></ItemsToFind>"
			"<ExpertScore Value=\"9\"/></MiniGame>",
			100.f, 100, {{"A", "a2"}}, nullptr},
		SElementsCase{"AnEmptyListReadsNoFurther",
			"<MiniGame><ItemsToFind><Item Name=\"A\" Filename=\"a\"/></ItemsToFind><ItemsToFind/>"
			"<ExpertScore Value=\"9\"/></MiniGame>",
			100.f, 100, {}, nullptr},
		SElementsCase{"NamesThatLeaveTheFolderAreRefused",
			"<MiniGame><ItemsToFind><Item Name=\"A\" Filename=\"../a\"/><Item Name=\"B\" Filename=\"sub/b\"/>"
			"<Item Name=\"C\" Filename=\"c\\\\x\"/><Item Name=\"D\" Filename=\"d\"/></ItemsToFind>"
			"<ExpertScore Value=\"9\"/></MiniGame>",
			100.f, 100, {{"D", "d"}}, "Refused a preview file name that leaves its folder"}),
	[](const testing::TestParamInfo<SElementsCase>& info) { return std::string(info.param.Name); });

TEST(GMiniGameHidden2SceneTest, AnItemWithoutItsPictureLeavesThePreviewEmpty)
{
	SHidden2Game run("<MiniGame><ItemsToFind><Item Name=\"Nothing\" Filename=\"x\"/></ItemsToFind></MiniGame>");
	ASSERT_TRUE(run.Game);
	// The list has no entry but the one for Nothing, so there is no picture to show for the wanted
	// object. The preview must then hold none rather than an earlier one.
	run.Game->showWantedItem();
	EXPECT_EQ(run.preview()->getAtlasTexture(), nullptr);
}

// --- both games

class GMiniGameHiddenBothTest : public testing::TestWithParam<const char*>
{
};

TEST_P(GMiniGameHiddenBothTest, TheClockCountsFromEntryBeforeThePromptAndTheLimitIsShown)
{
	CMiniGameBed bed;
	bed.showStandIn<GBaseSceneNode>();
	SceneNode* active = bed.game()->getMainSceneManager()->getActiveScene();
	// The scene is loaded, configured and opened step by step, so that the clock can be watched
	// from zero, before the prompt has appeared.
	auto loaded = CSmartPointer<BaseNode>::adopt(
		bed.game()->getContentManager()->loadScene(std::string(GetParam()) + "Level.kscn"));
	auto* game = nodeCast<GMiniGameScene>(loaded.get());
	ASSERT_TRUE(game && game->loadConfiguration(GetParam()));
	ASSERT_TRUE(active->openScene(game, true, NameId("NavFrom"), NameId("NavTo")));
	EXPECT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_HIDDEN);
	EXPECT_EQ(game->getElapsedTime(), 0u);
	EXPECT_EQ(test::textOf(game, "Scene/UI/TimeCurr"), L"03:00");
	// Runs tick by tick to the very moment the prompt appears. The bound of 1000 ends the loop if
	// it never does, and the assertion below then reports it.
	for (int t = 0; t < 1000 && game->getIntroPhase() == GMiniGameScene::EIP_PROMPT_HIDDEN; t += 10)
		bed.advance(10);
	ASSERT_EQ(game->getIntroPhase(), GMiniGameScene::EIP_PROMPT_SHOWN);
	const uint32_t before = game->getElapsedTime();
	EXPECT_EQ(before, 300u) << "the time before the prompt counts";
	bed.advance(2000);
	EXPECT_EQ(game->getElapsedTime(), before + 2000);
	// TimeTarg shows the time elapsed, 300 + 2000 = 2300 as 00:02 in whole seconds, while TimeCurr
	// shows the limit.
	EXPECT_EQ(test::textOf(game, "Scene/UI/TimeTarg"), L"00:02");
}

TEST_P(GMiniGameHiddenBothTest, TheMenuButtonGoesThreePlacesBackAndStoresNothing)
{
	CMiniGameBed bed;
	CProfile* player = bed.addActivePlayer(L"Ann");
	player->setInt("LevelIndex", 7);
	bed.showStandIn<test::CMapStandIn>();
	auto* game = nodeCast<GMiniGameScene>(bed.openGameOverActive(GetParam(), std::string()));
	ASSERT_TRUE(game);
	ASSERT_TRUE(test::startPlay(bed, game));
	EXPECT_TRUE(bed.press(game, "Scene/UI/MenuButton"));
	bed.advance(600);
	EXPECT_EQ(bed.sceneStack(), "CMapStandIn");
	// Leaving by the menu must not write a result. Both lists stay empty although a player is
	// active and has a level index to store under.
	EXPECT_EQ(player->getStringW("Scores"), L"");
	EXPECT_EQ(player->getStringW("Times"), L"");
}

TEST_P(GMiniGameHiddenBothTest, AHintPathsFileRefusedOrUnreadableKeepsThePathsHeld)
{
	CMiniGameBed bed;
	auto loaded = CSmartPointer<BaseNode>::adopt(
		bed.game()->getContentManager()->loadScene(std::string(GetParam()) + "Level.kscn"));
	auto* game = nodeCast<GMiniGameScene>(loaded.get());
	ASSERT_TRUE(game && game->loadConfiguration(GetParam()));
	auto* first = nodeCast<GMiniGameHiddenScene>(game);
	auto* second = nodeCast<GMiniGameHidden2Scene>(game);
	// The parameter decides which of the two scene types was loaded, so the second cast is used
	// only when the first gives null.
	GLevelPaths* paths = first ? first->getHintPaths() : second->getHintPaths();
	const NameId held = test::childAt(game, "Scene/Game/HitObjects")->getChild(0)->getName();
	// The object must have a path to begin with, or the checks after each refusal would say
	// nothing about keeping it.
	ASSERT_TRUE(paths->getRandomCarPath(held));
	struct SCase
	{
		const char* Value;
		const char* Logged;
	};
	// An absolute path, a leading "..", one in the middle and an empty value are refused before
	// any opening; the last value is well formed but names no file, which gives a different error.
	// The rows share one game, so paths lost in one row would fail the later rows as well.
	for (const SCase& c : {SCase{"/etc/passwd", "Refused a hint paths file outside the content"},
			 SCase{"../HintPaths.xml", "Refused a hint paths file outside the content"},
			 SCase{"levels/../../x/HintPaths.xml", "Refused a hint paths file outside the content"},
			 SCase{"", "Refused a hint paths file outside the content"},
			 SCase{"levels/minigame_hidden1/Missing.xml", "Unable to open the hint paths"}}) {
		SCOPED_TRACE(c.Value);
		korvix::test::CScopedLogCapture log;
		korvix::test::CLevelXml xml(std::string("<MiniGame><HintPaths Value=\"") + c.Value + "\"/></MiniGame>");
		game->readConfiguration(xml.reader());
		EXPECT_TRUE(log.contains(c.Logged, ELL_ERROR));
		EXPECT_TRUE(paths->getRandomCarPath(held));
	}
}

INSTANTIATE_TEST_SUITE_P(Games, GMiniGameHiddenBothTest,
	testing::Values(CMiniGameBed::HiddenFolder, CMiniGameBed::Hidden2Folder),
	[](const testing::TestParamInfo<const char*>& info) { return std::string(info.index == 0 ? "First" : "Second"); });

} // namespace
} // namespace quellbay
