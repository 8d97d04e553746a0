// The level's traffic and walkers on level 1 as the play screen sets it up.
#include "game/actors/GCarNode.h"
#include "game/actors/GPedestrianNode.h"
#include "game/field/GCarTrafficController.h"
#include "game/field/GGameLevelScene.h"
#include "tests/game/support/CLevelBed.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::NameId;
using test::CLevelBed;

// A render pass of the level, as the play screen draws it.
void draw(GGameLevelScene& level)
{
	// The list is dropped on return. The tests want the pass over the level, not what it
	// collected.
	korvix::RenderList list;
	level.collectRenderables(list);
}

// One 20 ms step: the level's simulation step, then a frame.
void step(CLevelBed& bed, GGameLevelScene& level)
{
	// The level's tick goes first, so the frame drawn at the end shows the state after it.
	level.onTick(GGameLevelScene::TickIntervalMs);
	bed.advance(20);
	draw(level);
}

// Looks at direct children alone; a car inside a group node would not be counted.
uint32_t carsOn(const BaseNode& cargos)
{
	uint32_t cars = 0;
	for (uint32_t i = 0; i < cargos.getChildCount(); ++i)
		cars += cargos.getChild(i)->isKindOf(EGT_CAR_NODE) ? 1 : 0;
	return cars;
}

TEST(LevelTraffic, CarsDriveTheNeutralRoadsAlsoWhilePaused)
{
	CLevelBed bed;
	CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level2");
	ASSERT_TRUE(level);
	GCarTrafficController* traffic = level->getTraffic();
	ASSERT_TRUE(traffic);
	EXPECT_EQ(traffic->getCargosNode(), level->getCargosNode());
	EXPECT_EQ(traffic->getSpawners().size(), 2u);
	bed.show(level.get());
	// Paused before the first step, so all the driving seen below happens in a paused level.
	level->setPaused(true);
	BaseNode* cargos = level->getCargosNode();
	uint32_t most = 0;
	bool moved = false;
	// 1500 steps of 20 ms make 30 seconds. Cars come and go in that time, so the highest count is
	// kept rather than the last.
	for (int i = 0; i < 1500; ++i) {
		step(bed, *level);
		most = std::max(most, carsOn(*cargos));
		for (uint32_t i = 0; i < cargos->getChildCount(); ++i) {
			auto* car = korvix::nodeCast<GCarNode>(cargos->getChild(i));
			// The car must be moving between 0 and 1024 in X; one waiting outside that range does
			// not count.
			if (car && car->isMoving() && car->getPosition().X > 0.f && car->getPosition().X < 1024.f)
				moved = true;
		}
	}
	EXPECT_GT(most, 1u);
	EXPECT_TRUE(moved);
	EXPECT_EQ(traffic->getCars().size(), carsOn(*cargos)) << "every car on the road registered, gone ones left";
}

TEST(LevelTraffic, AClosedLevelWithCarsOnTheRoadLeavesNoCarRecordOrController)
{
	CLevelBed bed;
	CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level2");
	ASSERT_TRUE(level);
	bed.show(level.get());
	for (int i = 0; i < 600; ++i)
		step(bed, *level);
	// The test holds the cargos node and the controller itself, so both outlive the level and can
	// be examined after it.
	CSmartPointer<BaseNode> cargos(level->getCargosNode());
	ASSERT_GT(carsOn(*cargos), 0u);
	CSmartPointer<GCarTrafficController> traffic(level->getTraffic());
	bed.close();
	level = nullptr;
	EXPECT_EQ(traffic->getCargosNode(), nullptr);
	// Releasing the node last lets its cars go while the controller still exists; they must then
	// leave its list and give up their references, which leaves the test's own as the single one.
	cargos = nullptr;
	EXPECT_TRUE(traffic->getCars().empty());
	EXPECT_EQ(traffic->getReferenceCount(), 1) << "no car holds it any more";
}

TEST(LevelTraffic, AWalkerInAGroupOfTheCargosTakesAPedestrianPath)
{
	CLevelBed bed;
	CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level2");
	ASSERT_TRUE(level);
	ASSERT_GT(level->getLevelPaths()->getPedestrianPathCount(), 0u);
	// The walker sits one level deeper than the cargos node, so a search through direct children
	// would miss it.
	BaseNode* group = level->getCargosNode()->addNewChild<BaseNode>();
	auto* walker = group->addNewChild<GPedestrianNode>();
	bed.show(level.get());
	draw(*level);
	EXPECT_EQ(walker->getMode(), GPedestrianNode::EM_WALKING);
	EXPECT_TRUE(walker->isMoving());
	const irr::core::vector3df start = walker->getPosition();
	bed.advance(1000);
	EXPECT_NE(walker->getPosition(), start);
}

} // namespace
} // namespace quellbay
