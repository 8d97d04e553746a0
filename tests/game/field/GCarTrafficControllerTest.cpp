/*
 * Drives a traffic controller by hand on small level XML and compares its random choices with a
 * twin generator that yields the same numbers. A test builds the paths, then the controller, and
 * then either calls spawnCar() and update() or registers standing cars of its own, before it reads
 * spawners, car records and child nodes back. The twin has to be advanced in exactly the order in
 * which the controller draws, so an added or moved draw breaks the expectations even if the
 * traffic looks the same. The cars hang under one Cargos node that the controller only borrows.
 */
#include "game/field/GCarTrafficController.h"

#include "engine/core/CRandom.h"
#include "game/actors/GCarNode.h"
#include "game/level/GLevelPaths.h"
#include "tests/game/level/LevelDataFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CScopedRandom.h"
#include "tests/support/CShownScene.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

using korvix::BaseNode;
using korvix::CSmartPointer;
using korvix::NameId;

// The controller with its cue counted instead of played.
class GCountingTraffic : public GCarTrafficController
{
public:
	using GCarTrafficController::GCarTrafficController;
	int Cues = 0;

protected:
	void playCarCue() override { ++Cues; }
};

// The two points run level along y 100 from x 0 to x 1000, so a car's x is also the distance it
// has driven in pixels.
std::string neutralPath(const std::string& attributes)
{
	return "<Path ID=\"NeutralCar\" " + attributes + "><p p=\"0,100\"/><p p=\"1000,100\"/></Path>";
}

class CarTrafficControllerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* name : {"CarRed", "CarBlue", "Van"})
			Shown.addTemplate<GCarNode>(name);
		// Added without GCarNode, unlike the three above, so that one template exists and still
		// cannot become a car.
		Shown.addTemplate("Rock");
		ASSERT_TRUE(Shown.show());
		Cargos = Shown.Scene->addNewChild<BaseNode>();
	}
	CSmartPointer<GCountingTraffic> makeTraffic(const std::string& carPaths)
	{
		// Held by the fixture because the controller is handed only a plain pointer to the paths.
		Paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
		korvix::test::CLevelXml xml("<LevelPaths><CarPaths>" + carPaths + "</CarPaths></LevelPaths>");
		EXPECT_TRUE(Paths->load(xml.reader()));
		return CSmartPointer<GCountingTraffic>::adopt(new GCountingTraffic(Paths.get(), Cargos));
	}
	// A car of the test's, standing at the place, registered with the traffic.
	GCarNode* standingCar(GCarTrafficController& traffic, float x, float y, bool priority, float velocity = 75.f)
	{
		auto* car = Cargos->addNewChild<GCarNode>();
		// The velocity is set before the registration: the hurry test expects this speed back when
		// the hurry ends.
		car->setPosition({x, y, y});
		car->setVelocity(velocity);
		car->setTrafficController(&traffic, priority);
		return car;
	}
	const GCarTrafficController::SCar& recordOf(const GCarTrafficController& traffic, const GCarNode* car)
	{
		for (const auto& record : traffic.getCars()) {
			if (record.Car == car)
				return record;
		}
		// ADD_FAILURE does not leave the function, so some reference must still be returned.
		// front() needs a non-empty list, hence callers register a car first.
		ADD_FAILURE() << "no record";
		return traffic.getCars().front();
	}

	korvix::test::CScopedRandom Random;
	korvix::test::CShownScene<> Shown;
	CSmartPointer<GLevelPaths> Paths;
	BaseNode* Cargos = nullptr;
};

TEST_F(CarTrafficControllerTest, OnlyUsablePathsGetASpawnerAndTheRefusedTimesAreLogged)
{
	korvix::test::CScopedLogCapture log;
	auto traffic = makeTraffic(neutralPath("Time=\"1000,3000\" Cars=\"CarRed\"") + neutralPath("Time=\"1000,3000\"") +
		neutralPath("Time=\"0,0\" Cars=\"CarRed\"") + neutralPath("Time=\"-5,3000\" Cars=\"CarRed\"") +
		neutralPath("Time=\"3000,1000\" Cars=\"CarRed\"") + neutralPath("Time=\"0,500\" Cars=\"Van\"") +
		"<Path ID=\"Bus\" Time=\"1000,3000\" Cars=\"CarRed\"><p p=\"0,0\"/><p p=\"9,9\"/></Path>");
	// The first path and the one with "0,500" remain. The others lack Cars, have an upper time of
	// 0, a negative lower time, a lower time above the upper one, or an ID that is not NeutralCar.
	ASSERT_EQ(traffic->getSpawners().size(), 2u);
	// The first countdown is drawn below the upper time alone, so it may be shorter than the lower
	// one. Refused paths take no draw, which is why the second spawner matches the twin's second
	// number.
	EXPECT_EQ(traffic->getSpawners()[0].Countdown, static_cast<int32_t>(Random.twin().next() % 3000));
	EXPECT_EQ(traffic->getSpawners()[1].Countdown, static_cast<int32_t>(Random.twin().next() % 500));
	EXPECT_TRUE(korvix::test::anyLineMentions(log, "-5,3000"));
	EXPECT_TRUE(korvix::test::anyLineMentions(log, "3000,1000"));
}

TEST_F(CarTrafficControllerTest, TemplatesAlternateTheSecondFirstAndOneTemplateIsAlwaysThatOne)
{
	auto traffic = makeTraffic(neutralPath("Time=\"1000,3000\" Cars=\"CarRed;CarBlue\"") +
		neutralPath("Time=\"1000,3000\" Cars=\"Van\"") + neutralPath("Time=\"1000,3000\" Cars=\"Rock;Lorry\""));
	ASSERT_EQ(traffic->getSpawners().size(), 3u);
	// A copy of the list: spawnCar() is given these elements and not the controller's own.
	auto spawners = traffic->getSpawners();
	std::vector<std::string> pair, single;
	for (int i = 0; i < 4; ++i) {
		GPathMovableNode* first = traffic->spawnCar(spawners[0]);
		GPathMovableNode* second = traffic->spawnCar(spawners[1]);
		ASSERT_TRUE(first && second);
		pair.push_back(first->getName().toString());
		single.push_back(second->getName().toString());
	}
	// Four calls pick entries 1, 0, 1, 0 of "CarRed;CarBlue".
	EXPECT_EQ(pair, (std::vector<std::string>{"CarBlue", "CarRed", "CarBlue", "CarRed"}));
	EXPECT_EQ(single, (std::vector<std::string>(4, "Van")));
	// a template that is no car, and one that is missing, make nothing
	EXPECT_FALSE(traffic->spawnCar(spawners[2]));
	EXPECT_FALSE(traffic->spawnCar(spawners[2]));
	// Four rounds of two cars make 8 children; the two failed calls must not leave a node behind.
	EXPECT_EQ(Cargos->getChildCount(), 8u);
}

TEST_F(CarTrafficControllerTest, ASpawnedCarDrivesItsPathAtSeventyToSeventyNine)
{
	auto traffic = makeTraffic(neutralPath("Time=\"1000,3000\" Cars=\"Van\""));
	korvix::CRandom& twin = Random.twin();
	// Skips the draw that the only spawner took for its countdown.
	twin.next();
	auto spawners = traffic->getSpawners();
	for (int i = 0; i < 10; ++i) {
		// A spawn draws twice, first the bit that decides whether the car starts with its sound
		// done, then the velocity. A second draw ending in 7 gives 70 + 7 = 77.
		const bool soundDone = (twin.next() & 1) != 0;
		const float velocity = 70.f + static_cast<float>(twin.next() % 10);
		auto* car = static_cast<GCarNode*>(traffic->spawnCar(spawners[0]));
		ASSERT_TRUE(car);
		EXPECT_EQ(car->getParent(), Cargos);
		EXPECT_TRUE(car->isVisible());
		EXPECT_EQ(car->getVelocity(), velocity);
		EXPECT_TRUE(car->isMoving());
		// On this path of two points front() is the end to drive to, not the start.
		EXPECT_EQ(car->getRoute().front(), irr::core::vector2df(1000.f, 100.f));
		const auto& record = recordOf(*traffic, car);
		EXPECT_FALSE(record.Priority);
		EXPECT_EQ(record.SoundDone, soundDone);
		EXPECT_EQ(record.OwnVelocity, velocity);
		EXPECT_EQ(car->getTrafficController(), traffic.get());
	}
}

TEST_F(CarTrafficControllerTest, TheFirstUpdateFillsTheRoadsThenTheCountdownsSpawn)
{
	auto traffic = makeTraffic(neutralPath("Time=\"1000,3000\" Cars=\"Van\"") + neutralPath("Time=\"1000,3000\" Cars=\"Van\"") +
		neutralPath("Time=\"1000,3000\" Cars=\"Van\"") + neutralPath("Time=\"1000,3000\" Cars=\"Van\""));
	korvix::CRandom& twin = Random.twin();
	std::vector<int32_t> countdowns;
	// The countdowns are drawn when the controller is built, so the twin has to pass them before
	// it can follow the first update.
	for (int i = 0; i < 4; ++i)
		countdowns.push_back(static_cast<int32_t>(twin.next() % 3000));
	std::vector<float> expectedX;
	for (int i = 0; i < 4; ++i) {
		// A road takes its coin from nextMT(), and an odd number leaves it empty. A filled road
		// goes on to draw the sound bit, the velocity and the number of 20 ms steps the car is
		// already on its way: 75 px/s and k = 100 put it at 75 * 0.001 * 2000 = 150 px.
		if ((twin.nextMT() & 1) != 0)
			continue;
		twin.next();
		const float velocity = 70.f + static_cast<float>(twin.next() % 10);
		const int32_t k = twin.range(0, 510);
		expectedX.push_back(velocity * 0.001f * static_cast<float>(20 * k));
	}
	traffic->update(20);
	EXPECT_FALSE(traffic->isFirstUpdate());
	ASSERT_EQ(Cargos->getChildCount(), expectedX.size());
	for (size_t i = 0; i < expectedX.size(); ++i) {
		// A car drives at least 1.4 px in 20 ms, far more than the tolerance, so the update that
		// places a car must not move it as well.
		EXPECT_NEAR(Cargos->getChild(static_cast<uint32_t>(i))->getPosition().X, std::fmin(expectedX[i], 1000.f), 0.05f);
	}
	// no spawner's countdown ran out yet in 20 ms unless it was that short
	for (size_t i = 0; i < 4; ++i) {
		if (countdowns[i] > 20) {
			EXPECT_EQ(traffic->getSpawners()[i].Countdown, countdowns[i] - 20);
		}
	}
	// a countdown reaching 0 spawns and starts again within Time
	const size_t before = Cargos->getChildCount();
	// The countdowns are below 3000, so this step runs out all four. One car comes from each,
	// however far the step overshoots.
	traffic->update(3000);
	EXPECT_EQ(Cargos->getChildCount(), before + 4);
	for (const auto& spawner : traffic->getSpawners()) {
		EXPECT_GE(spawner.Countdown, 1000);
		EXPECT_LT(spawner.Countdown, 3000);
	}
}

TEST_F(CarTrafficControllerTest, ACarInAPriorityBoxHurriesForASecondAndThePriorityVehicleNever)
{
	auto traffic = makeTraffic("");
	GCarNode* truck = standingCar(*traffic, 500.f, 300.f, true, 50.f);
	GCarNode* car = standingCar(*traffic, 534.f, 315.f, false, 75.f);
	GCarNode* neighbour = standingCar(*traffic, 535.f, 300.f, false, 72.f);
	// strictly inside: 35 px to the side is outside; neutral cars do not hurry each other
	traffic->update(20);
	EXPECT_EQ(car->getVelocity(), GCarTrafficController::HurryVelocity);
	EXPECT_EQ(recordOf(*traffic, car).State, GCarTrafficController::ECS_HURRIED);
	// The second is set and the step taken off in the same update: 1000 - 20 = 980.
	EXPECT_EQ(recordOf(*traffic, car).Timer, 980.f);
	EXPECT_EQ(neighbour->getVelocity(), 72.f);
	EXPECT_EQ(truck->getVelocity(), 50.f);
	// meeting the box again restarts the second (then this step's 500 ms)
	traffic->update(500);
	EXPECT_EQ(recordOf(*traffic, car).Timer, 500.f);
	// Out of the truck's box the timer is no longer restarted, and 25 steps of 20 ms use up the
	// remaining 500.
	car->setPosition({700.f, 315.f, 315.f});
	for (int i = 0; i < 25; ++i)
		traffic->update(20);
	EXPECT_EQ(recordOf(*traffic, car).Timer, 0.f);
	EXPECT_EQ(car->getVelocity(), GCarTrafficController::HurryVelocity) << "0 is not below 0";
	// This step takes the timer from 0 to -20, which ends the hurry and gives the car its own 75
	// back.
	traffic->update(20);
	EXPECT_EQ(recordOf(*traffic, car).State, GCarTrafficController::ECS_NORMAL);
	EXPECT_EQ(car->getVelocity(), 75.f);
	EXPECT_EQ(truck->getVelocity(), 50.f);
}

TEST_F(CarTrafficControllerTest, ACarIsHeardOnceInTheMiddleAndAPriorityVehicleNever)
{
	auto traffic = makeTraffic("");
	GCarNode* priority = standingCar(*traffic, 500.f, 300.f, true);
	EXPECT_TRUE(recordOf(*traffic, priority).SoundDone);
	GCarNode* heard = nullptr;
	// Registration draws whether a neutral car starts with its sound done, so cars are made until
	// one is still to be heard. The rest are taken off Cargos again.
	while (!heard) {
		GCarNode* car = standingCar(*traffic, 100.f, 600.f, false);
		if (!recordOf(*traffic, car).SoundDone)
			heard = car;
		else
			car->setParent(nullptr);
	}
	traffic->update(20);
	EXPECT_EQ(traffic->Cues, 0);
	heard->setPosition({400.f, 600.f, 600.f});
	traffic->update(20);
	EXPECT_EQ(traffic->Cues, 1);
	heard->setPosition({600.f, 600.f, 600.f});
	traffic->update(20);
	EXPECT_EQ(traffic->Cues, 1);
}

TEST_F(CarTrafficControllerTest, AClosedLevelLeavesNoCarRecordOrController)
{
	auto traffic = makeTraffic(neutralPath("Time=\"100,200\" Cars=\"CarRed;Van\""));
	for (int i = 0; i < 20; ++i)
		traffic->update(20);
	ASSERT_GT(Cargos->getChildCount(), 0u);
	// After 400 ms the countdown, drawn below 200, has run out, and there is one record for each
	// car on the field.
	ASSERT_EQ(traffic->getCars().size(), Cargos->getChildCount());
	// the level clears the borrowed node and lets its reference go
	traffic->releaseCargosNode();
	GCarTrafficController* watched = traffic.get();
	// The extra reference keeps the controller alive after the test's pointer is gone. Cars hold
	// references too, so a count of 1 at the end proves that they gave theirs back.
	watched->grab();
	traffic = nullptr;
	Cargos->setParent(nullptr);
	Cargos = nullptr;
	EXPECT_EQ(watched->getReferenceCount(), 1) << "every car let it go";
	EXPECT_TRUE(watched->getCars().empty());
	watched->drop();
}

} // namespace
} // namespace quellbay
