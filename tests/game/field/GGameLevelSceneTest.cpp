#include "game/field/GBuildingNode.h"
#include "game/field/GGameLevelScene.h"
#include "tests/game/support/CLevelBed.h"

#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace quellbay::test {
namespace {

using namespace korvix;

TEST(GameLevelScene, LevelOneLoadsAndShowsItsPlaces)
{
	CLevelBed bed;
	CSmartPointer<GGameLevelScene> level = bed.loadLevel("levels/level1");
	ASSERT_TRUE(level);
	bed.show(level.get());
	ASSERT_EQ(level->getBuildings().size(), 6u);
	EXPECT_EQ(level->getMoney(), 20000.f);
	EXPECT_EQ(level->getWorkers(), 3);
	EXPECT_EQ(level->getWorkersTotal(), 3);
	GBuildingNode* camping = bed.place("Place1");
	ASSERT_TRUE(camping);
	EXPECT_EQ(camping->getLevel(), level.get());
	EXPECT_EQ(camping->getConfiguration()->getName(), NameId("Camping2"));
	EXPECT_TRUE(camping->isOwned());
	EXPECT_TRUE(camping->getStarIcons());
	EXPECT_TRUE(camping->getSmileIcon());
	EXPECT_TRUE(camping->getForSaleNode());
	EXPECT_TRUE(camping->getPhoneIcon());
	EXPECT_TRUE(camping->getServeAreaNode());
	EXPECT_TRUE(camping->getFeatureIcon(0));
	EXPECT_TRUE(camping->getMoneyBurst());
	EXPECT_TRUE(camping->isOperating());
	bed.advance(200);
}

} // namespace
} // namespace quellbay::test
