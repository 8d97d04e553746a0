/*
 * Checks that a OnceSpawnerNode decides a single time, when it is drawn, whether to make an object
 * from a named template, and which template and state it takes. The fixture shows a scene that
 * holds the templates and keeps a scoped random source whose twin foretells the node's numbers. A
 * test adds a spawner with its chance and its semicolon-separated lists, draws the scene, and then
 * looks at the object the spawner holds as its child.
 */
#include "game/actors/OnceSpawnerNode.h"

#include "engine/core/CRandom.h"
#include "engine/scene/CNodeFactory.h"
#include "game/actors/GCarNode.h"
#include "game/frontend/GameNodeClasses.h"
#include "tests/game/actors/ActorTestNodes.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::NameId;
using test::GStateLogNode;

class OnceSpawnerNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* name : {"Crab", "Gull", "Shell"}) {
			BaseNode* model = Shown.addTemplate(name);
			// The template is hidden while the spawned object must be visible, so the spawner has
			// to show it.
			model->setVisible(false);
			model->addNewChild<GStateLogNode>();
		}
		auto* car = Shown.addTemplate<GCarNode>("Van");
		car->addNewChild<GStateLogNode>();
		ASSERT_TRUE(Shown.show());
	}
	OnceSpawnerNode* addSpawner(int32_t percent, const std::string& templates, const std::string& states)
	{
		auto* spawner = Shown.Scene->addNewChild<OnceSpawnerNode>();
		spawner->setShowLevelPercent(percent);
		spawner->setObjTemplateIds(templates);
		spawner->setObjStates(states);
		return spawner;
	}
	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<> Shown;
};

TEST_F(OnceSpawnerNodeTest, SpawnsByTheRollAPickedTemplateInAPickedState)
{
	struct SCase
	{
		int32_t Percent;
		// -1 where the count depends on the rolls; each spawner is then judged by its own roll
		// alone.
		int Expected;
	};
	// rolls 1 to 98: 1 never spawns, 99 always does; 50 on rolls below 50
	for (const SCase c : {SCase{1, 0}, SCase{99, 60}, SCase{100, 60}, SCase{50, -1}}) {
		SCOPED_TRACE(c.Percent);
		int spawned = 0;
		for (int i = 0; i < 60; ++i) {
			OnceSpawnerNode* spawner = addSpawner(c.Percent, "Crab;Gull;Shell", "Left;Right");
			// The twin gives the numbers the node is about to draw, so it has to be asked before
			// the scene is drawn and in the node's order: roll, template, state.
			korvix::CRandom& twin = Random.twin();
			const int32_t roll = twin.range(1, 99);
			const bool spawns = roll < c.Percent;
			const char* const names[] = {"Crab", "Gull", "Shell"};
			const char* const states[] = {"Left", "Right"};
			// The upper bound is exclusive, so 0 to 3 picks index 0 to 2; nothing more is drawn
			// after a losing roll.
			const char* name = spawns ? names[twin.range(0, 3)] : nullptr;
			const char* state = spawns ? states[twin.range(0, 2)] : nullptr;
			Shown.draw();
			EXPECT_FALSE(spawner->isPending());
			BaseNode* object = spawner->getSpawnedObject();
			ASSERT_EQ(object != nullptr, spawns) << "roll " << roll;
			if (object) {
				++spawned;
				EXPECT_EQ(object->getName().toString(), name);
				EXPECT_TRUE(object->isInternal());
				EXPECT_TRUE(object->isVisible());
				EXPECT_EQ(static_cast<GStateLogNode*>(object->getChild(0))->Entered, (std::vector<std::string>{state}));
			}
			Shown.draw();
			EXPECT_EQ(spawner->getChildCount(), spawns ? 1u : 0u) << "one roll only";
			// Takes the spawner out of the scene, so the next round deals with its own spawner
			// only; the pointer is not used after this.
			spawner->setParent(nullptr);
		}
		if (c.Expected >= 0) {
			EXPECT_EQ(spawned, c.Expected);
		}
	}
}

TEST_F(OnceSpawnerNodeTest, ASpawnedCarStaysAtTheEndOfItsRoute)
{
	// The highest roll is 98, so 100 percent spawns for certain and no twin is needed.
	OnceSpawnerNode* spawner = addSpawner(100, "Van", "");
	Shown.draw();
	auto* car = korvix::nodeCast<GCarNode>(spawner->getSpawnedObject());
	ASSERT_TRUE(car);
	EXPECT_FALSE(car->isRemovedAtEnd());
}

TEST_F(OnceSpawnerNodeTest, NothingWithoutTheTemplateButTheRollIsSpent)
{
	OnceSpawnerNode* spawner = addSpawner(100, "Seal", "");
	Shown.draw();
	EXPECT_FALSE(spawner->isPending());
	EXPECT_EQ(spawner->getChildCount(), 0u);
}

TEST_F(OnceSpawnerNodeTest, ALoadedSpawnerKeepsItsChanceInTheCopyHandedOut)
{
	korvix::CNodeFactory* factory = korvix::CNodeFactory::getInstance();
	registerStartupNodeClasses(factory);
	auto reader = korvix::test::readerAtFirstElement(
		"<SceneNode Type=\"OnceSpawnerNode\"><Properties><string Name=\"ObjTemplateIDs\" Value=\"Crab\"/>"
		"<int Name=\"ShowLevelPercent\" Value=\"100\"/></Properties></SceneNode>");
	// Stays outside the shown scene, so the draw below spawns only in the copy and this one can
	// serve as the unspawned reference for the saved bytes.
	auto loaded = CSmartPointer<OnceSpawnerNode>::adopt(new OnceSpawnerNode(korvix::ContentId()));
	loaded->load(reader.get(), factory);
	ASSERT_EQ(loaded->getShowLevelPercent(), 100);
	BaseNode* copy = loaded->clone(Shown.Scene.get(), nullptr);
	auto* spawner = korvix::nodeCast<OnceSpawnerNode>(copy);
	ASSERT_TRUE(spawner);
	EXPECT_EQ(spawner->getShowLevelPercent(), 100);
	Shown.draw();
	ASSERT_TRUE(spawner->getSpawnedObject());
	// the spawned object is no part of the saved scene, and a copy rolls again
	EXPECT_EQ(korvix::test::saveToBytes(*spawner), korvix::test::saveToBytes(*loaded));
	BaseNode* again = spawner->clone(Shown.Scene.get(), nullptr);
	EXPECT_TRUE(korvix::nodeCast<OnceSpawnerNode>(again)->isPending());
	EXPECT_EQ(again->getChildCount(), 0u);
}

} // namespace
} // namespace quellbay
