/*
 * Checks the cars, bicycles, clouds and walkers that move through the main menu's background. The
 * first tests call the plain rule functions that turn a screen height or heading into scale, speed
 * and state name; the later ones hang real figures in a scene tree, or tick them by hand, and
 * watch their routes, pictures and sounds. A figure finds its menu a fixed number of parents up,
 * so the trees are built to an exact depth. The counters of figures started ahead belong to the
 * whole process, so tests that depend on them reset them first.
 */
#include "engine/content/CContentManager.h"
#include "engine/content/ContentTypeCode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/scene/PropertyTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/sound/CSoundManager.h"
#include "game/frontend/GMainMenuBikeNode.h"
#include "game/frontend/GMainMenuCarNode.h"
#include "game/frontend/GMainMenuCloudNode.h"
#include "game/frontend/GMainMenuPedestrianNode.h"
#include "game/frontend/GMainMenuScene.h"
#include "game/frontend/MainMenuFigureRules.h"
#include "game/level/GLevelPaths.h"
#include "tests/game/frontend/FrontEndFixtures.h"
#include "tests/support/CScopedRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;
using test::childAt;
using test::stateOf;

// --- the perspective rules

TEST(MainMenuFigureRulesTest, CarsShrinkAndSlowTowardsTheHorizon)
{
	struct SCase
	{
		float Y, Scale;
		int Digit;
	};
	// The scale is (Y - 668) / 100 held between 0.01 and 1: 718 gives 0.5, 700 gives 0.32, and 669
	// and 600 both give 0.01. The digit grows as the car shrinks, from 1 at full size to 6 at the
	// horizon.
	for (const SCase& c : {SCase{800, 1, 1}, SCase{768, 1, 1}, SCase{718, 0.5f, 3}, SCase{700, 0.32f, 5},
			 SCase{669, 0.01f, 6}, SCase{600, 0.01f, 6}}) {
		EXPECT_NEAR(carScaleAt(c.Y), c.Scale, 1e-5) << c.Y;
		EXPECT_EQ(carSizeDigit(carScaleAt(c.Y)), c.Digit) << c.Y;
	}
	EXPECT_FLOAT_EQ(carVelocity(80, 1), 80);
	// Speed falls faster than size: at half scale 80 becomes about 26.4. At scale 0.01 the power
	// would leave about 0.05, which is raised to the least speed of 1.
	EXPECT_NEAR(carVelocity(80, 0.5f), 80 * std::pow(0.5f, 1.6f), 1e-4);
	EXPECT_FLOAT_EQ(carVelocity(80, 0.01f), 1);
	EXPECT_EQ(carStateName(true, 1), NameId("Down1"));
	EXPECT_EQ(carStateName(false, 6), NameId("Up6"));
}

TEST(MainMenuFigureRulesTest, WalkersAndBicyclesFollowTheirBands)
{
	struct SCase
	{
		float Y, Walker, Bike;
	};
	// A walker's scale is (Y - 668) / 100 held between 0 and 1, so unlike a car it can vanish. A
	// bicycle's scale moves in steps instead: 0.65 still at 718, 0.8 at 728 and full size at 735.
	for (const SCase& c : {SCase{600, 0, 0.65f}, SCase{668, 0, 0.65f}, SCase{718, 0.5f, 0.65f},
			 SCase{728, 0.6f, 0.8f}, SCase{735, 0.67f, 1}, SCase{768, 1, 1}, SCase{900, 1, 1}}) {
		EXPECT_NEAR(pedestrianScaleAt(c.Y), c.Walker, 1e-5) << c.Y;
		EXPECT_NEAR(bikeScaleAt(c.Y), c.Bike, 1e-5) << c.Y;
	}
	// an unseen walker still walks
	EXPECT_FLOAT_EQ(pedestrianVelocity(3, 0), 1);
	EXPECT_FLOAT_EQ(pedestrianVelocity(3, 0.5f), 1.5f);
	// The scale counts to the third power, 0.8 giving 0.512, and the last argument is the slope
	// factor: 50 * 0.512 * 0.5 = 12.8. The next line would come to about 0.14 and is raised to 1.
	EXPECT_NEAR(bikeVelocity(50, 0.8f, 0.5f), 50 * 0.512f * 0.5f, 1e-4);
	EXPECT_FLOAT_EQ(bikeVelocity(1, 0.65f, 0.5f), 1);
}

TEST(MainMenuFigureRulesTest, CloudsAreFasterHigherUpWithinTheirLimits)
{
	// The base speed is kept at height 450 and doubled at 330. It is still only doubled at 100,
	// and at 700 it is halved, so the factor stays between 0.5 and 2.
	EXPECT_FLOAT_EQ(cloudVelocity(5, 450), 5);
	EXPECT_FLOAT_EQ(cloudVelocity(4, 330), 8);
	EXPECT_FLOAT_EQ(cloudVelocity(5, 100), 10);
	EXPECT_FLOAT_EQ(cloudVelocity(2, 700), 1);
}

TEST(MainMenuFigureRulesTest, BicyclesSlowOnSteepStretches)
{
	struct SCase
	{
		irr::core::vector2df Heading;
		float Factor;
	};
	// The factors fit the root of X / Y held between 0.5 and 1: {1, 2} gives about 0.71, {1, 16}
	// would give 0.25 and is raised, {4, 1} would give 2 and is cut. Level headings and those with
	// a negative ratio, such as {-1, 4}, keep full speed.
	for (const SCase& c : {SCase{{1, 0}, 1}, SCase{{-1, 0.0000005f}, 1}, SCase{{1, 4}, 0.5f}, SCase{{1, 16}, 0.5f},
			 SCase{{-1, 4}, 1}, SCase{{1, 2}, std::sqrt(0.5f)}, SCase{{4, 1}, 1}, SCase{{-2, -2}, 1}})
		EXPECT_FLOAT_EQ(bikeSpeedFactor(c.Heading), c.Factor) << c.Heading.X << "," << c.Heading.Y;
}

TEST(MainMenuFigureRulesTest, TheBicycleTableAtItsLimits)
{
	struct SCase
	{
		float Degrees;
		const char* Name;
	};
	// Each state covers 15 degrees around its own direction, so Right ends just below 7.5 and
	// begins again at 352.5. Angles are expected from 0 up to but not including 360: 360 itself
	// finds no state and gives an empty name.
	for (const SCase& c : {SCase{0, "Right"}, SCase{7.4f, "Right"}, SCase{7.5f, "RightRightRightUp"}, SCase{90, "Up"},
			 SCase{172.4f, "LeftLeftLeftUp"}, SCase{180, "Left"}, SCase{195, "LeftLeftLeftDown"},
			 SCase{210, "LeftLeftDown"}, SCase{270, "Down"}, SCase{337.4f, "RightRightDown"},
			 SCase{352.4f, "RightRightRightDown"}, SCase{352.5f, "Right"}, SCase{359, "Right"}, SCase{360, ""}, SCase{-5, "Right"}})
		EXPECT_EQ(bikeStateForAngle(c.Degrees).toString(), std::string(c.Name)) << c.Degrees;
	// on the screen y grows downwards
	EXPECT_EQ(bikeStateForHeading({0, -1}), NameId("Up"));
	EXPECT_EQ(bikeStateForHeading({0, 1}), NameId("Down"));
	EXPECT_EQ(bikeStateForHeading({-1, 1}), NameId("LeftDown"));
}

TEST(MainMenuFigureRulesTest, AShownHeadingTurnsTenDegreesATick)
{
	irr::core::vector2df shown(1, 0);
	const irr::core::vector2df down(0, 1);
	int ticks = 0;
	// The bound of 20 ends the loop even if the heading never arrives.
	while (shown != down && ticks < 20) {
		const float before = screenAngleDegrees(shown);
		shown = turnBikeHeading(shown, down);
		++ticks;
		// Going clockwise the angle falls, and adding 360 before the remainder handles the wrap:
		// from 0 to 350 gives 0 - 350 + 360 = 10. The last step is left out because it lands
		// exactly on the target and may be shorter.
		if (shown != down)
			EXPECT_NEAR(std::fmod(before - screenAngleDegrees(shown) + 360.f, 360.f), 10.f, 0.01f) << "clockwise";
	}
	// A quarter turn takes nine steps of 10 degrees; the tenth allows for rounding.
	EXPECT_LE(ticks, 10);
	// 0.087 radians is about 5 degrees, less than one step, so the target must be taken over
	// exactly and not merely approached.
	const irr::core::vector2df slight(std::cos(0.087f), -std::sin(0.087f));
	EXPECT_EQ(turnBikeHeading({1, 0}, slight), slight);
}

// --- figures in a tree

// Drops a cloned figure of the content's templates.
template <class TFigure>
CSmartPointer<TFigure> cloneTemplate(CFrontEndBed& bed, const char* scene, const char* path)
{
	// The loaded scene is held only within this function; what the caller gets is an independent
	// clone without a parent.
	auto content = CSmartPointer<CContent>::adopt(bed.game()->getContentManager()->getContent(ECT_SCENE_NODE, scene, true));
	auto* root = dynamic_cast<BaseNode*>(content.get());
	BaseNode* model = root ? childAt(root, path) : nullptr;
	EXPECT_TRUE(model) << path;
	auto copy = CSmartPointer<BaseNode>::adopt(model ? model->clone(nullptr, nullptr) : nullptr);
	// The result takes its own reference before copy releases the one it adopted. It is null when
	// the path was not found or the node is of another kind, so callers check it.
	return CSmartPointer<TFigure>(nodeCast<TFigure>(copy.get()));
}

// A main menu without a scene file: only its paths, shown as the first scene,
// with a chain of depth - 1 plain nodes below it to hang figures on.
struct SMenuTree
{
	CSmartPointer<GMainMenuScene> Menu;
	// Not owned: it lives through its parents, up to Menu.
	BaseNode* Holder = nullptr;
};

SMenuTree showMenuTree(CFrontEndBed& bed, int depth)
{
	SMenuTree tree;
	bed.addActivePlayer(L"Ann");
	tree.Menu = CSmartPointer<GMainMenuScene>::adopt(new GMainMenuScene(ContentId(bed.game()->getContentManager(), "")));
	BaseNode* holder = tree.Menu.get();
	for (int level = 1; level < depth; ++level) {
		// The pointer lets go at the end of each round; from then on the parent keeps the node
		// alive.
		auto link = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId(), holder));
		holder = link.get();
	}
	// A figure hung here has the menu as its parent number depth: with 5 there are four nodes
	// between, and with 1 Holder would be the menu itself.
	tree.Holder = holder;
	bed.showAlone(tree.Menu.get());
	return tree;
}

template <class TFigure>
CSmartPointer<TFigure> addFigure(BaseNode* parent)
{
	return CSmartPointer<TFigure>::adopt(new TFigure(ContentId(), parent));
}

bool atItsStart(const GPathMovableNode& figure, size_t points)
{
	// The number of points is checked too, since a figure that never got a route also has a
	// progress of 0.
	return figure.getRoute().size() == points && figure.getSegmentProgress() == 0.f;
}

struct SAheadCase
{
	const char* Name;
	int Limit;
	// Length of the route the menu gives this kind, used to recognise a figure still at its start.
	size_t Points;
	// A plain function pointer, so the lambdas given for it must not capture anything.
	CSmartPointer<GMainMenuFigureNode> (*Add)(BaseNode* parent);
	int (*Counter)();
};

class GMainMenuFiguresAheadTest : public testing::TestWithParam<SAheadCase>
{
};

// The process's first figures of a kind begin part-way; the rest at the start.
TEST_P(GMainMenuFiguresAheadTest, OnlyTheFirstOfAProcessStartAhead)
{
	const SAheadCase& c = GetParam();
	CFrontEndBed bed;
	korvix::test::CScopedRandom random;
	// Earlier tests of the same process may have used up the places, so the count has to begin at
	// zero.
	GMainMenuFigureNode::resetStartedAheadCounters();
	SMenuTree tree = showMenuTree(bed, 5);
	std::vector<CSmartPointer<GMainMenuFigureNode>> figures;
	// Two figures more than the limit, to see that those beyond it begin at the first point.
	for (int i = 0; i < c.Limit + 2; ++i)
		figures.push_back(c.Add(tree.Holder));
	// The figures choose their route and place at their first update, not when they are added.
	bed.advance(10);
	EXPECT_EQ(c.Counter(), c.Limit);
	for (int i = 0; i < c.Limit + 2; ++i) {
		ASSERT_TRUE(figures[i]->getParent()) << i;
		EXPECT_TRUE(figures[i]->getTimerManager()) << i;
		// Both sides are true or false together: the first Limit figures must be away from their
		// start, the two after them must be on it.
		EXPECT_EQ(atItsStart(*figures[i], c.Points), i >= c.Limit) << i;
	}
	// a menu shown again later finds the counts as they were
	SMenuTree again = showMenuTree(bed, 5);
	CSmartPointer<GMainMenuFigureNode> later = c.Add(again.Holder);
	bed.advance(10);
	EXPECT_TRUE(atItsStart(*later, c.Points));
	// Leaves nothing counted for the tests that follow.
	GMainMenuFigureNode::resetStartedAheadCounters();
}

INSTANTIATE_TEST_SUITE_P(Kinds, GMainMenuFiguresAheadTest,
	testing::Values(
		SAheadCase{"Cars", GMainMenuCarNode::StartedAheadLimit, 5,
			[](BaseNode* parent) { return CSmartPointer<GMainMenuFigureNode>(addFigure<GMainMenuCarNode>(parent).get()); },
			&GMainMenuFigureNode::getCarsStartedAhead},
		SAheadCase{"Clouds", GMainMenuCloudNode::StartedAheadLimit, 2,
			[](BaseNode* parent) { return CSmartPointer<GMainMenuFigureNode>(addFigure<GMainMenuCloudNode>(parent).get()); },
			&GMainMenuFigureNode::getCloudsStartedAhead},
		SAheadCase{"Pedestrians", GMainMenuPedestrianNode::StartedAheadLimit, 4,
			[](BaseNode* parent) {
				return CSmartPointer<GMainMenuFigureNode>(addFigure<GMainMenuPedestrianNode>(parent).get());
			},
			&GMainMenuFigureNode::getPedestriansStartedAhead}),
	[](const testing::TestParamInfo<SAheadCase>& info) { return std::string(info.param.Name); });

TEST(GMainMenuFiguresTest, AFigureWithoutMenuOrRouteLeavesAtItsFirstTick)
{
	for (bool inMenu : {true, false}) {
		CFrontEndBed bed;
		GMainMenuFigureNode::resetStartedAheadCounters();
		CSmartPointer<GMainMenuFigureNode> figure;
		CSmartPointer<GBaseSceneNode> plain;
		if (inMenu) {
			// too shallow: the menu is not five parents up
			SMenuTree tree = showMenuTree(bed, 4);
			figure = addFigure<GMainMenuCarNode>(tree.Holder).get();
		} else {
			// a bicycle at its depth in a scene that is no menu
			plain = bed.showStandIn<GBaseSceneNode>();
			BaseNode* holder = plain.get();
			// Three plain nodes make the scene the bicycle's fourth parent, so the search does
			// reach a scene, only one of the wrong kind.
			for (int level = 1; level < 4; ++level)
				holder = CSmartPointer<BaseNode>::adopt(new BaseNode(ContentId(), holder)).get();
			figure = addFigure<GMainMenuBikeNode>(holder).get();
		}
		bed.advance(100);
		EXPECT_EQ(figure->getParent(), nullptr) << inMenu;
		EXPECT_FALSE(figure->isMoving());
		// A figure that finds no route must not use up one of the places for starting ahead.
		EXPECT_EQ(GMainMenuFigureNode::getCarsStartedAhead(), 0);
	}
}

TEST(GMainMenuFiguresTest, AFigureWhoseRouteEndedStopsItsBodyAndLeaves)
{
	CFrontEndBed bed;
	SMenuTree tree = showMenuTree(bed, 5);
	CSmartPointer<GMainMenuPedestrianNode> walker =
		cloneTemplate<GMainMenuPedestrianNode>(bed, "scenes/TemplateCollection.kscn", "MenuWalker");
	ASSERT_TRUE(walker && walker->getBody());
	tree.Holder->addChild(walker.get());
	// The walker was cloned outside any tree and is started by hand, so it is given the menu's
	// timers here; without ticks it would never reach the end of its route.
	walker->setTimerManager(tree.Menu->getSceneTimerManager());
	// The route is only 10 units long, so that it ends well within the 15 seconds below.
	ASSERT_TRUE(walker->start({{0, 760}, {0, 750}}, NameId(), false, false));
	EXPECT_TRUE(walker->isMoving());
	bed.advance(15000);
	EXPECT_EQ(walker->getParent(), nullptr);
	EXPECT_FALSE(walker->isMoving());
}

// Ticks by hand: the figure needs no scene for them.
void tickFor(GMainMenuFigureNode& figure, int milliseconds)
{
	// A remainder still costs a whole tick: 20000 ms make 667 ticks of 30 ms.
	for (int t = 0; t < milliseconds; t += 30)
		figure.onTick(30);
}

// Exposes the start with a route, as the menu's paths would give it.
class CStartableCar : public GMainMenuCarNode
{
public:
	using GMainMenuCarNode::GMainMenuCarNode;
	using GMainMenuCarNode::setBaseVelocity;
	using GMainMenuCarNode::startOnRoute;
};

TEST(GMainMenuFiguresTest, ACarSoundsAtMostOnceAndNotWhenItArrivesAhead)
{
	CFrontEndBed bed;
	korvix::test::CScopedRandom random;
	CSoundManager* sounds = bed.application()->getSoundManager();
	// Down comes from the horizon towards the viewer and Up goes away from him. The long last
	// stretch of Down keeps the car on its way past the point where it sounds.
	const std::vector<irr::core::vector2df> down = {{500, 669}, {500, 700}, {500, 2000}};
	const std::vector<irr::core::vector2df> up = {{500, 830}, {500, 669}};
	struct SCase
	{
		const char* Name;
		const std::vector<irr::core::vector2df>* Route;
		// Cars started before the tested one. Four of them use up the places for starting ahead;
		// with none the tested car itself begins part-way.
		int CountedBefore;
		const char* Cue;
		int Sounds;
	};
	for (const SCase& c : {SCase{"Down", &down, 4, "MainMenuCarTo", 1}, SCase{"Up", &up, 4, "MainMenuCarOut", 1},
			 SCase{"DownAhead", &down, 0, "MainMenuCarTo", 0}}) {
		SCOPED_TRACE(c.Name);
		GMainMenuFigureNode::resetStartedAheadCounters();
		for (int i = 0; i < c.CountedBefore; ++i) {
			auto other = CSmartPointer<CStartableCar>::adopt(new CStartableCar(ContentId()));
			other->startOnRoute({{0, 0}, {0, 1}});
		}
		auto car = CSmartPointer<CStartableCar>::adopt(new CStartableCar(ContentId()));
		car->setBaseVelocity(80);
		// Clears what was recorded before, so that only this car's cues are counted.
		bed.Cues.take();
		car->startOnRoute(*c.Route);
		tickFor(*car, 20000);
		bed.Cues.record(sounds);
		EXPECT_EQ(bed.Cues.count(c.Cue), c.Sounds);
		// The sum over both cues shows that the one for the other direction was not played either.
		EXPECT_EQ(bed.Cues.count("MainMenuCarTo") + bed.Cues.count("MainMenuCarOut"), c.Sounds);
	}
	GMainMenuFigureNode::resetStartedAheadCounters();
}

TEST(GMainMenuFiguresTest, LeavingForTheMapSilencesEveryCarOfTheTown)
{
	CFrontEndBed bed;
	bed.addActivePlayer(L"Ann");
	bed.showStandIn<GBaseSceneNode>();
	auto* menu = nodeCast<GMainMenuScene>(bed.open("scenes/MainMenuScene.kscn"));
	ASSERT_TRUE(menu);
	CSoundManager* sounds = bed.application()->getSoundManager();
	// The same cue three times at once, since the stop has to reach every playing instance and not
	// just the latest.
	for (int car = 0; car < 3; ++car)
		sounds->playCue(NameId("MainMenuCarOut"), false, 0);
	auto map = CSmartPointer<test::CMapStandIn>::adopt(new test::CMapStandIn(ContentId(bed.game()->getContentManager(), "")));
	ASSERT_TRUE(menu->openScene(map.get(), false, NameId("NavFrom"), NameId("NavTo")));
	// Leaves time for the sounds to fade out.
	bed.advance(3000);
	EXPECT_FALSE(sounds->isCuePlaying(NameId("MainMenuCarOut")));
}

TEST(GMainMenuFiguresTest, ABicycleShowsItsFirstSegmentAndTurnsTowardsTheNext)
{
	CFrontEndBed bed;
	CSmartPointer<GMainMenuBikeNode> bike = cloneTemplate<GMainMenuBikeNode>(bed, "scenes/MainMenuScene.kscn", "BgScene/Traffic/Bikes/Bike1");
	ASSERT_TRUE(bike && bike->getBody());
	// up the screen, then a wide turn to the left and a slight one
	ASSERT_TRUE(bike->start({{100, 730}, {100, 700}, {40, 700}, {-60, 709}}, NameId(), false, true));
	// The picture is set by the start itself, before any tick: the first segment runs from y 730
	// to 700, which is up on the screen.
	EXPECT_EQ(stateOf(bike->getBody()), "Up");
	bike->onTick(30);
	EXPECT_EQ(stateOf(bike->getBody()), "Up");
	EXPECT_EQ(bike->getShownHeading(), bike->getTargetHeading());
	// the corner: the picture turns over several ticks
	int ticks = 0;
	// The target heading is (0, -1) on the first segment and gets a negative X only when the
	// second one, to the left, begins.
	while (bike->getTargetHeading().X >= 0.f && ticks < 1000) {
		bike->onTick(30);
		++ticks;
	}
	ASSERT_LT(ticks, 1000);
	int turning = 0;
	while (bike->getShownHeading() != bike->getTargetHeading() && turning < 20) {
		bike->onTick(30);
		++turning;
	}
	// 90 degrees at 10 a tick are nine ticks. One either way is allowed, as the tick that brought
	// the new target may already have turned the picture.
	EXPECT_GE(turning, 8);
	EXPECT_LE(turning, 10);
	// the picture lags 10 degrees behind the heading it turned to
	EXPECT_EQ(stateOf(bike->getBody()), "LeftLeftLeftUp");
	// the slight turn (about 5 degrees) is taken at once
	while (bike->getTargetHeading().Y <= 0.f && ticks < 2000) {
		// Y becomes positive only on the last segment, (-100, 9), which points about 5 degrees
		// below the left. The tick count goes on from the first loop, hence the higher bound.
		bike->onTick(30);
		++ticks;
	}
	bike->onTick(30);
	EXPECT_EQ(bike->getShownHeading(), bike->getTargetHeading());
}

struct SRangeCase
{
	const char* Name;
	CSmartPointer<GMainMenuFigureNode> (*Make)();
	irr::core::vector2df Default;
	// Whether the range has a row in the kind's property table; clouds have none.
	bool Animated;
};

class GMainMenuFigureRangeTest : public testing::TestWithParam<SRangeCase>
{
};

TEST_P(GMainMenuFigureRangeTest, TheRangeIsSavedOnlyAwayFromItsDefault)
{
	const SRangeCase& c = GetParam();
	CSmartPointer<GMainMenuFigureNode> figure = c.Make();
	EXPECT_EQ(figure->getInitialVelocityRange(), c.Default);
	// The row matters only for the table: the saving, loading and cloning below must work for
	// clouds as well.
	EXPECT_EQ(findPropertyRow(figure->getPropertyTable(), "InitialVelocityRange") >= 0, c.Animated);
	CPropertyContainer saved;
	figure->saveProperties(saved);
	EXPECT_LT(saved.indexOf("InitialVelocityRange"), 0);
	figure->setInitialVelocityRange({7, 9});
	CPropertyContainer changed;
	figure->saveProperties(changed);
	ASSERT_GE(changed.indexOf("InitialVelocityRange"), 0);
	// A new figure starts from its default range, so the value found after loading can only come
	// from the container.
	CSmartPointer<GMainMenuFigureNode> loaded = c.Make();
	loaded->loadProperties(changed);
	EXPECT_EQ(loaded->getInitialVelocityRange(), irr::core::vector2df(7, 9));
	auto copy = CSmartPointer<BaseNode>::adopt(figure->clone(nullptr, nullptr));
	EXPECT_EQ(static_cast<GMainMenuFigureNode*>(copy.get())->getInitialVelocityRange(), irr::core::vector2df(7, 9));
}

template <class TFigure>
CSmartPointer<GMainMenuFigureNode> makeFigure()
{
	// The returned pointer takes its reference before the temporary one, which owns the new
	// figure, lets go.
	return CSmartPointer<GMainMenuFigureNode>(CSmartPointer<TFigure>::adopt(new TFigure(ContentId())).get());
}

INSTANTIATE_TEST_SUITE_P(Kinds, GMainMenuFigureRangeTest,
	testing::Values(SRangeCase{"Bike", &makeFigure<GMainMenuBikeNode>, {50, 50}, true},
		SRangeCase{"Car", &makeFigure<GMainMenuCarNode>, {80, 82}, true},
		SRangeCase{"Cloud", &makeFigure<GMainMenuCloudNode>, {5, 5}, false},
		SRangeCase{"Pedestrian", &makeFigure<GMainMenuPedestrianNode>, {2, 3}, true}),
	[](const testing::TestParamInfo<SRangeCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quellbay
