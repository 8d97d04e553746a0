/*
 * Drives a spawner through the scene's timers and checks the children it makes. A test names the
 * templates and sets the ranges, then start() shows and draws the scene, which ties the spawner to
 * the timers. From there ticks() moves time on in steps of 30 ms; the spawner gathers that time
 * and turns it into copies of a template at its rate. The random generator belongs to the whole
 * process and the life time hook is static, so the fixture restarts the one before a test and
 * clears the other after it.
 */
#include "engine/nodes/SpawnerNode.h"

#include "engine/core/CRandom.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "engine/nodes/NodeLibrary.h"
#include "engine/scene/CNodeFactory.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CShownScene.h"
#include "tests/support/SceneFileFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace korvix;


namespace {

// Puts the shared generator back to its first state, so that a test's random choices do not depend
// on which tests ran before it.
CRandom* restartedRandom()
{
	CRandom* random = getRandom();
	random->restart();
	return random;
}

// A node class that ends its life by its "LifeTime", as the game's do; here
// it only keeps the value, and calls the hook when it is given.
class GLivingNode : public BaseNode
{
	KORVIX_NODE_TYPE(GLivingNode, ENT_FIRST_GAME_NODE + 1, BaseNode)
	KORVIX_DECLARE_PROPERTY_TABLE()
public:
	using BaseNode::BaseNode;
	int32_t LifeTime = -1;
	// Shared by all nodes of the class, since a test cannot reach a copy before the spawner has
	// made it.
	static std::function<void(GLivingNode&)> OnLifeTime;
};

std::function<void(GLivingNode&)> GLivingNode::OnLifeTime;

KORVIX_PROPERTY_TABLE(GLivingNode, BaseNode,
	table.push_back({"LifeTime",
		[](BaseNode& node, const IPropertyData* value) {
			auto& living = static_cast<GLivingNode&>(node);
			// The value goes through its text, and a null value gives 0. std::stoi throws on text
			// that does not begin with a number.
			living.LifeTime = value ? std::stoi(value->toString()) : 0;
			// Called after the value is stored, so the hook sees the new LifeTime.
			if (OnLifeTime)
				OnLifeTime(living);
		},
		[](const BaseNode& node) { return makePropertyData(static_cast<const GLivingNode&>(node).LifeTime); }}))

struct SpawnerFixture : public ::testing::Test
{
	void SetUp() override
	{
		Spawner = Shown.Scene->addNewChild<SpawnerNode>();
		Spawner->setName(NameId("Leaves"));
	}
	// A test's hook captures that test's local variables by reference; left in place it would
	// refer to dead ones in the next test.
	void TearDown() override { GLivingNode::OnLifeTime = nullptr; }

	GLivingNode* addLiving(const char* name)
	{
		return Shown.addTemplate<GLivingNode>(name);
	}
	// Shows the scene and draws it once: the spawner starts.
	void start()
	{
		ASSERT_TRUE(Shown.show());
		Shown.draw();
		// ticks() updates the scene's timers directly, so the spawner has to be registered with
		// exactly those.
		ASSERT_EQ(Spawner->getTimerManager(), Shown.sceneTimers());
	}
	void ticks(int count)
	{
		// One update per interval, and no draw in between. A single update with the summed time
		// would not test the separate ticks.
		for (int i = 0; i < count; ++i)
			Shown.sceneTimers()->update(SpawnerNode::TickIntervalMs);
	}
	std::vector<std::string> spawnedNames() const
	{
		std::vector<std::string> names;
		for (uint32_t i = 0; i < Spawner->getChildCount(); ++i)
			names.push_back(Spawner->getChild(i)->getName().toString());
		return names;
	}

	// the process's generator, back in its construction state for each test
	CRandom* Random = restartedRandom();
	test::CShownScene<> Shown;
	SpawnerNode* Spawner = nullptr;
};

TEST_F(SpawnerFixture, TicksTurnTheGatheredTimeIntoObjects)
{
	struct SCase
	{
		float Rate;
		int Ticks;
		uint32_t Objects;
		float Gathered;
	};
	// At 2 per second an object costs 500 ms: 16 ticks gather 480 and make none, 17 gather 510 and
	// leave 10. At 40 per second it costs 25 ms, so two ticks make two objects from 60 ms and
	// leave 10.
	const SCase cases[] = {
		{2.f, 1, 0, 30.f},
		{2.f, 16, 0, 480.f},
		{2.f, 17, 1, 10.f},
		{100.f, 1, 3, 0.f},
		{40.f, 1, 1, 5.f},
		{40.f, 2, 2, 10.f},
	};
	addLiving("Leaf");
	Spawner->setObjTemplate("Leaf");
	start();
	for (const SCase& c : cases) {
		SCOPED_TRACE(std::to_string(c.Rate) + " per second, " + std::to_string(c.Ticks) + " ticks");
		Spawner->removeAllChildren();
		Spawner->setEnabled(false);
		Spawner->setObjectsPerSecRange({c.Rate, c.Rate});
		Spawner->setEnabled(true);
		// Loading an empty container sets the gathered time back to 0. Without that the 30 ms left
		// by the first case would bring the second to 510 and make an object too early.
		Spawner->loadProperties(CPropertyContainer());
		EXPECT_EQ(Spawner->getTimeGathered(), 0.f);
		ticks(c.Ticks);
		EXPECT_EQ(Spawner->getChildCount(), c.Objects);
		EXPECT_FLOAT_EQ(Spawner->getTimeGathered(), c.Gathered);
	}
}

TEST_F(SpawnerFixture, EachCallCopiesOneTemplatePickedAtRandom)
{
	addLiving("A");
	addLiving("B");
	Spawner->setObjTemplate("A;B");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	start();
	std::set<std::string> seen;
	for (int tick = 0; tick < 20; ++tick) {
		// Emptied before the tick, so that the names read below are those of this tick's three
		// objects.
		Spawner->removeAllChildren();
		ticks(1);
		const auto names = spawnedNames();
		ASSERT_EQ(names.size(), 3u);
		// The template is picked once for a tick and not once for an object, so the three names
		// agree.
		EXPECT_EQ(names[1], names[0]);
		EXPECT_EQ(names[2], names[0]);
		seen.insert(names[0]);
	}
	EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

TEST_F(SpawnerFixture, NamesWithoutATemplateAreSkipped)
{
	test::CScopedLogCapture log;
	addLiving("A");
	Spawner->setObjTemplate("A;Missing");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	start();
	// Two names are given but one is found; the count is of templates, not of names.
	EXPECT_EQ(Spawner->getTemplateCount(), 1u);
	ticks(5);
	// Five ticks of three objects make 15, the full rate: the missing name takes no share of the
	// picks.
	EXPECT_EQ(spawnedNames(), std::vector<std::string>(15, "A"));

	// with none, the time is used up as if objects had been made
	Spawner->removeAllChildren();
	Spawner->setObjTemplate("Missing;Other");
	ticks(3);
	EXPECT_EQ(Spawner->getChildCount(), 0u);
	// Three ticks gather 90 ms, which pays for nine objects at 10 ms with nothing left over.
	EXPECT_EQ(Spawner->getTimeGathered(), 0.f);
	size_t lines = 0;
	for (const auto& line : log.sink().Lines)
		lines += line.Text == "Spawner \"Leaves\" has no template for \"Missing;Other\"" ? 1 : 0;
	EXPECT_EQ(lines, 1u);
}

// Placed and turned by random deltas drawn x, y, rotation, life time for each
// object, after one number for the template.
TEST_F(SpawnerFixture, ObjectsTakeRandomDeltasAndTheContainersValues)
{
	GLivingNode* leaf = addLiving("Leaf");
	// The copy is expected at (x, y, 7): the template's 1 and 2 give way to the random deltas
	// while its z stays.
	leaf->setPosition({1.f, 2.f, 7.f});
	// The template is hidden, but its copy must come out visible.
	leaf->setVisible(false);
	Spawner->setObjTemplate("Leaf");
	// At 25 ms an object, the first tick of 30 ms makes just one, so the replay below covers a
	// single set of draws.
	Spawner->setObjectsPerSecRange({40.f, 40.f});
	Spawner->setXDeltaRange({-10.f, 10.f});
	Spawner->setYDeltaRange({5.f, 6.f});
	Spawner->setRotationDeltaRange({0.f, 90.f});
	Spawner->setLifeTimeRange({500.f, 1500.f});
	auto properties = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	properties->addVector3d("Bounds", {8.f, 9.f, 0.f});
	// A life time of 1 lies outside the range 500 to 1500, so the checks at the end tell whether
	// the drawn value replaced it.
	properties->addInt("LifeTime", 1);
	// The node class has no such property; the entry must not keep the others from being applied.
	properties->addInt("NoSuchRow", 3);
	Spawner->setObjectsProperties(properties.get());
	start();

	// the tick draws from a fresh generator; a second one replays its numbers
	getRandom()->restart();
	ticks(1);
	auto replay = CSmartPointer<CRandom>::adopt(new CRandom(CRandom::Local));
	// Stands for the choice of the template, which uses up a number even when there is a single
	// one to choose from.
	replay->next();
	// Drawn into separate variables because the order matters and C++ does not fix the order in
	// which function arguments are evaluated.
	const float x = replay->rangeFloat(-10.f, 10.f);
	const float y = replay->rangeFloat(5.f, 6.f);
	const float rotation = replay->rangeFloat(0.f, 90.f);
	// The cast cuts off the fraction, so 812.9 becomes 812.
	const auto lifeTime = static_cast<int32_t>(replay->rangeFloat(500.f, 1500.f));

	ASSERT_EQ(Spawner->getChildCount(), 1u);
	auto* copy = static_cast<GLivingNode*>(Spawner->getChild(0));
	EXPECT_EQ(copy->getPosition(), irr::core::vector3df(x, y, 7.f));
	EXPECT_EQ(copy->getRotation(), irr::core::vector3df(0.f, 0.f, rotation));
	EXPECT_TRUE(copy->isTransformDirty());
	EXPECT_TRUE(copy->isVisible());
	EXPECT_EQ(copy->getBounds(), irr::core::vector3df(8.f, 9.f, 0.f));
	EXPECT_EQ(copy->LifeTime, lifeTime);
	EXPECT_GE(copy->LifeTime, 500);
	EXPECT_LE(copy->LifeTime, 1500);
}

// Ghosts stay children (drawn, hit) but are neither saved nor copied.
TEST_F(SpawnerFixture, GhostsAreNeitherSavedNorCopied)
{
	addLiving("Leaf");
	Spawner->setObjTemplate("Leaf");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	start();
	ticks(1);
	ASSERT_EQ(Spawner->getChildCount(), 3u);
	EXPECT_TRUE(Spawner->getChild(0)->isInternal());

	auto copy = CSmartPointer<BaseNode>::adopt(Spawner->clone(nullptr, nullptr));
	EXPECT_EQ(copy->getChildCount(), 0u);
	// the writer leaves the byte-order mark to the file's owner
	auto reader = test::readerAtFirstElement("\xFF\xFE" + test::saveToBytes(*Spawner));
	auto loaded = CSmartPointer<SpawnerNode>::adopt(new SpawnerNode(ContentId()));
	loaded->load(reader.get(), nullptr);
	EXPECT_EQ(loaded->getChildCount(), 0u);
	// The spawner's own settings do come through the file, so the missing children are not due to
	// a failed load.
	EXPECT_EQ(loaded->getObjTemplate(), "Leaf");

	Spawner->setSpawnedObjectGhost(false);
	ticks(1);
	// Three earlier objects and three new ones; index 5 is the last one made after the change.
	ASSERT_EQ(Spawner->getChildCount(), 6u);
	EXPECT_FALSE(Spawner->getChild(5)->isInternal());
}

TEST_F(SpawnerFixture, AFileStartDelayHoldsTheFirstObjectsBack)
{
	addLiving("Leaf");
	auto reader = test::readerAtFirstElement(R"(<SceneNode Type="SpawnerNode"><Properties>
  <string Name="Name" Value="Leaves"/>
  <string Name="ObjTemplate" Value="Leaf"/>
  <vector2d Name="ObjectsSpawnStartDelayRange" Value="1000;2000"/>
  <vector2d Name="ObjectsPerSecRange" Value="100;100"/>
</Properties></SceneNode>)");
	Spawner->load(reader.get(), nullptr);
	start();
	// The delay is held as negative gathered time, which the ticks must first bring up to 0.
	EXPECT_LE(Spawner->getTimeGathered(), -1000.f);
	EXPECT_GE(Spawner->getTimeGathered(), -2000.f);
	// 33 ticks are 990 ms, less than the shortest delay of 1000, so there can be no object yet
	// whatever was drawn.
	ticks(33);
	EXPECT_EQ(Spawner->getChildCount(), 0u);
	// 68 ticks in all are 2040 ms. Even the longest delay of 2000 leaves 40 ms, enough for objects
	// at 10 ms each.
	ticks(35);
	EXPECT_GT(Spawner->getChildCount(), 0u);
}

// Not started before its first draw; Enabled false stops it, true goes on.
TEST_F(SpawnerFixture, TheFirstDrawStartsItAndEnabledStopsIt)
{
	addLiving("Leaf");
	Spawner->setObjTemplate("Leaf");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	ASSERT_TRUE(Shown.show());
	EXPECT_EQ(Spawner->getTimerManager(), nullptr);
	// The scene's timers run, but the spawner is not among them, so this time is not gathered for
	// later either.
	ticks(2);
	EXPECT_EQ(Spawner->getChildCount(), 0u);
	Shown.draw();
	ticks(1);
	EXPECT_EQ(Spawner->getChildCount(), 3u);

	Spawner->setPropertyByName("Enabled", makePropertyData(false).get());
	EXPECT_EQ(Spawner->getTimerManager(), nullptr);
	// A draw starts a spawner that is enabled; it must not bring back one that has been switched
	// off.
	Shown.draw();
	ticks(2);
	EXPECT_EQ(Spawner->getChildCount(), 3u);
	// Goes on without waiting for another draw. The count of 6 and not 12 shows that the two ticks
	// spent disabled were not made up for.
	Spawner->setEnabled(true);
	ticks(1);
	EXPECT_EQ(Spawner->getChildCount(), 6u);
}

TEST_F(SpawnerFixture, ObjectsPerTickAndIdleTimeAreBounded)
{
	test::CScopedLogCapture log;
	addLiving("Leaf");
	Spawner->setObjTemplate("Leaf");
	// 100000 per second would be 3000 objects in a tick of 30 ms, far above the limit.
	Spawner->setObjectsPerSecRange({1.e5f, 1.e5f});
	start();
	ticks(2);
	EXPECT_EQ(Spawner->getChildCount(), 2u * SpawnerNode::MaxObjectsPerTick);
	// The objects beyond the limit are dropped, not owed to the next tick; otherwise the gathered
	// time would keep growing.
	EXPECT_EQ(Spawner->getTimeGathered(), 0.f);

	Spawner->setObjectsPerSecRange({0.f, 0.f});
	// 100 ticks would gather 3000 ms at a rate that never spends them. The limit keeps a later
	// change of the rate from releasing a burst.
	ticks(100);
	EXPECT_EQ(Spawner->getChildCount(), 2u * SpawnerNode::MaxObjectsPerTick);
	EXPECT_EQ(Spawner->getTimeGathered(), SpawnerNode::MaxIdleGatheredMs);
	// The 64 is written out here, so a change of MaxObjectsPerTick needs this text changed as
	// well.
	const std::string lines[] = {"Spawner \"Leaves\" makes at most 64 objects per tick",
		"Spawner \"Leaves\" has an objects-per-second rate of 0 or below and makes nothing"};
	for (const std::string& text : lines) {
		size_t count = 0;
		for (const auto& line : log.sink().Lines)
			count += line.Text == text ? 1 : 0;
		EXPECT_EQ(count, 1u) << text;
	}
}

TEST_F(SpawnerFixture, ACopyOfAClassWithoutLifeTimeLivesOnAndIsLoggedOnce)
{
	test::CScopedLogCapture log;
	// The default node class of addTemplate has no "LifeTime" property, unlike GLivingNode.
	Shown.addTemplate("Stone");
	Spawner->setObjTemplate("Stone");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	start();
	ticks(3);
	EXPECT_EQ(Spawner->getChildCount(), 9u);
	size_t count = 0;
	// Looks for a part of the line, so the wording around it is free to change.
	for (const auto& line : log.sink().Lines)
		count += line.Text.find("template \"Stone\" has no LifeTime") != std::string::npos ? 1 : 0;
	EXPECT_EQ(count, 1u);
}

// The last reference goes with the removal; the tick ends safely.
TEST_F(SpawnerFixture, ASpawnerRemovedInItsOwnTickStops)
{
	addLiving("Leaf");
	Spawner->setObjTemplate("Leaf");
	Spawner->setObjectsPerSecRange({100.f, 100.f});
	start();
	// Keeps the spawner readable for the checks after it has left the scene.
	CSmartPointer<SpawnerNode> watch(Spawner);
	int calls = 0;
	// Runs inside the tick, while the first object's life time is being set, so the spawner is
	// removed halfway through its own loop.
	GLivingNode::OnLifeTime = [&](GLivingNode&) {
		++calls;
		Shown.Scene->removeChild(watch.get());
	};
	ticks(1);
	// Three objects were due in this tick. One call means that the loop stopped after the removal
	// instead of making the other two.
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(Spawner->getChildCount(), 1u);
	EXPECT_EQ(Spawner->getScene(), nullptr);
	// no longer ticked by the scene it left
	ticks(2);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(Spawner->getTimerManager(), nullptr);
}

TEST_F(SpawnerFixture, TheTemplatesFollowTheCollection)
{
	Spawner->setObjTemplate("Late");
	EXPECT_EQ(Spawner->getTemplateCount(), 0u);
	ASSERT_TRUE(Shown.show());
	EXPECT_EQ(Spawner->getTemplateCount(), 0u);
	addLiving("Late");
	// Holds the collection while the manager is without it, in case the manager had the last
	// reference.
	auto collection = CSmartPointer<TemplateCollectionNode>(Shown.Collection);
	// Taking the collection away and setting it again makes the spawner look up its names once
	// more, now with "Late" in it.
	Shown.Manager->setTemplateCollection(nullptr);
	Shown.Manager->setTemplateCollection(collection.get());
	EXPECT_EQ(Spawner->getTemplateCount(), 1u);
}

TEST_F(SpawnerFixture, SavedPropertiesLeaveOutTheDefaults)
{
	CPropertyContainer defaults;
	Spawner->saveProperties(defaults);
	EXPECT_EQ(defaults.getCount(), 1); // the name

	Spawner->setObjTemplate("A;B");
	Spawner->setSpawnedObjectGhost(false);
	Spawner->setEnabled(false);
	// Distinct numbers throughout, so that two ranges exchanged on the way could not compare
	// equal.
	Spawner->setStartDelayRange({1.f, 2.f});
	Spawner->setObjectsPerSecRange({3.f, 4.f});
	Spawner->setLifeTimeRange({5.f, 6.f});
	Spawner->setXDeltaRange({7.f, 8.f});
	Spawner->setYDeltaRange({9.f, 10.f});
	Spawner->setRotationDeltaRange({11.f, 12.f});
	auto properties = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	properties->addInt("Value", 1);
	Spawner->setObjectsProperties(properties.get());
	CPropertyContainer saved;
	Spawner->saveProperties(saved);
	// The order counts too: the loop below compares name by name at the same index.
	const std::vector<std::string> names = {"Name", "ObjTemplate", "IsSpawnedObjectGhost", "Enabled",
		"ObjectsSpawnStartDelayRange", "ObjectsPerSecRange", "ObjectsLifeTimeRange", "ObjectsXDeltaRange",
		"ObjectsYDeltaRange", "ObjectsRotationDeltaRange", "ObjectsProperties"};
	ASSERT_EQ(saved.getCount(), static_cast<int>(names.size()));
	for (size_t i = 0; i < names.size(); ++i)
		EXPECT_EQ(saved.getNameAt(static_cast<int>(i)), names[i]);

	auto loaded = CSmartPointer<SpawnerNode>::adopt(new SpawnerNode(ContentId()));
	loaded->loadProperties(saved);
	EXPECT_EQ(loaded->getObjTemplate(), "A;B");
	EXPECT_FALSE(loaded->isSpawnedObjectGhost());
	EXPECT_FALSE(loaded->isEnabled());
	EXPECT_EQ(loaded->getRotationDeltaRange(), irr::core::vector2df(11.f, 12.f));
	// Compares pointers: the loaded spawner refers to the same container object, not to a copy
	// with equal contents.
	EXPECT_EQ(loaded->getObjectsProperties(), properties.get());
	// Loading draws the start delay from its range of 1 to 2 ms, which puts the gathered time
	// between -2 and -1.
	EXPECT_LE(loaded->getTimeGathered(), -1.f);
	EXPECT_GE(loaded->getTimeGathered(), -2.f);

	// a range of the wrong kind reads as (0, 0)
	CPropertyContainer wrong;
	wrong.addInt("ObjectsPerSecRange", 5);
	// Loaded over the (3, 4) read before, so the zeros come from the wrong kind of value and not
	// from an untouched default.
	loaded->loadProperties(wrong);
	EXPECT_EQ(loaded->getObjectsPerSecRange(), irr::core::vector2df(0.f, 0.f));
}

TEST(SpawnerNodeTest, TheFactoryMakesIt)
{
	// The factory is shared by the process and must know the engine's node classes before one can
	// be made by name.
	registerNodeLibrary(CNodeFactory::getInstance());
	auto node = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"SpawnerNode", ContentId()));
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getTypeId(), 19);
	EXPECT_TRUE(node->isKindOf(0));
	EXPECT_FALSE(node->isKindOf(5));
	EXPECT_EQ(std::wstring(node->getTypeName()), L"SpawnerNode");
}

} // namespace
