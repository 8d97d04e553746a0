/*
 * Feeds small LevelPaths documents to GLevelPaths and checks what it keeps and how it draws from
 * that. readPaths wraps a body in the root element and hands back the loaded object, while the
 * reload and cut-off tests keep one object across several loads to see what a new load clears.
 * Drawing has memory: the path given last is avoided, so the order of the draws matters. The
 * even-spread test also depends on the shared random generator.
 */
#include "engine/core/CRandom.h"
#include "game/level/GLevelPaths.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace korvix;
using namespace quellbay;

namespace {

CSmartPointer<GLevelPaths> readPaths(const std::string& body, bool* result = nullptr)
{
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	test::CLevelXml xml("<?xml version=\"1.0\"?>\n<LevelPaths>" + body + "</LevelPaths>");
	const bool loaded = paths->load(xml.reader());
	if (result)
		*result = loaded;
	return paths;
}

const std::string TwoCarsOneBus = "<CarPaths>"
								  "<Path ID=\"NeutralCar\" Time=\"1000,2000\"><p p=\"0,0\"/><p p=\"10,0\"/></Path>"
								  "<Path ID=\"NeutralCar\"><p p=\"0,5\"/></Path>"
								  "<Path ID=\"Place1\"><p p=\"1,1\"/></Path>"
								  "</CarPaths>";

} // namespace

TEST(GLevelPathsTest, ReadsPathsPointsAndAttributes)
{
	bool loaded = false;
	// Each odd attribute covers one parsing rule: blank entries in Cars, a fraction in Time, a
	// stray letter in a point, a p nested in another element, and a second section of the same
	// kind, whose paths are added to the first.
	auto paths = readPaths("<PedestrianPaths><Path b=\"0\"><p p=\"1,2\" d1=\"3\" d2=\"4.5\"/><Other><p p=\"9,9\"/>"
						   "</Other><p/><p p=\"-7.5;x8\"/></Path></PedestrianPaths>"
						   "<CarPaths><Path ID=\"Bus\" Time=\"-500,2.9\" Cars=\"  Van ; ;Truck\"><p p=\"5,6\"/></Path>"
						   "<Path ID=\"Bus\" Time=\"7\" b=\"\"/><Path Time=\"1,1\"><p p=\"0,0\"/></Path>"
						   "<Path ID=\"\"/></CarPaths>"
						   "<CarPaths><Path ID=\"Late\"/></CarPaths>"
						   "<PedestrianPaths><Path ID=\"Ignored\"/></PedestrianPaths>",
		&loaded);
	EXPECT_TRUE(loaded);

	const std::vector<GLevelPath*> buses = paths->getCarPaths(NameId("Bus"));
	ASSERT_EQ(buses.size(), 2u);
	EXPECT_EQ(buses[0]->getId(), NameId("Bus"));
	EXPECT_EQ(buses[0]->getTimeMin(), -500);
	// Times are whole numbers and the fraction is cut, so 2.9 gives 2, not 3.
	EXPECT_EQ(buses[0]->getTimeMax(), 2);
	EXPECT_EQ(buses[0]->getCars(), (std::vector<NameId>{NameId("Van"), NameId("Truck")}));
	EXPECT_FALSE(buses[0]->isBothWays());
	ASSERT_EQ(buses[0]->getPoints().size(), 1u);
	EXPECT_FLOAT_EQ(buses[0]->getPoints()[0].X, 5.f);
	EXPECT_FLOAT_EQ(buses[0]->getPoints()[0].Y, 6.f);
	EXPECT_EQ(buses[1]->getTimeMin(), 7);
	// With a single number in Time the maximum stays 0, below the minimum of 7.
	EXPECT_EQ(buses[1]->getTimeMax(), 0);
	EXPECT_TRUE(buses[1]->getCars().empty());
	EXPECT_FALSE(buses[1]->isBothWays());
	EXPECT_TRUE(buses[1]->getPoints().empty());
	EXPECT_EQ(paths->getCarPaths(NameId("Late")).size(), 1u);
	// car paths without an ID are dropped
	EXPECT_TRUE(paths->getCarPaths(NameId()).empty());

	// pedestrian paths keep whatever ID they have; "b" of 0 still means both ways
	ASSERT_EQ(paths->getPedestrianPathCount(), 2u);
	// The first draw may be either of the two paths. A path is not drawn twice running while
	// another exists, so one more draw is enough to reach the walk.
	GLevelPath* walk = paths->getRandomPedestrianPath();
	if (!walk->isBothWays())
		walk = paths->getRandomPedestrianPath();
	ASSERT_TRUE(walk->isBothWays());
	const std::vector<GLevelPathPoint>& points = walk->getPoints();
	ASSERT_EQ(points.size(), 4u);
	EXPECT_FLOAT_EQ(points[0].X, 1.f);
	EXPECT_FLOAT_EQ(points[0].Y, 2.f);
	EXPECT_FLOAT_EQ(points[0].D1, 3.f);
	EXPECT_FLOAT_EQ(points[0].D2, 4.5f);
	// the points are every "p" up to the end of the path
	EXPECT_FLOAT_EQ(points[1].X, 9.f);
	EXPECT_FLOAT_EQ(points[2].X, 0.f);
	EXPECT_FLOAT_EQ(points[2].Y, 0.f);
	EXPECT_FLOAT_EQ(points[2].D1, 0.f);
	EXPECT_FLOAT_EQ(points[3].X, -7.5f);
	// The semicolon and the x are both skipped, so "-7.5;x8" gives -7.5 and 8.
	EXPECT_FLOAT_EQ(points[3].Y, 8.f);
}

TEST(GLevelPathsTest, TwoPathsOfAnIdAlternateAndOneRepeats)
{
	auto paths = readPaths(TwoCarsOneBus);
	GLevelPath* previous = paths->getRandomCarPath(NameId("NeutralCar"));
	ASSERT_TRUE(previous);
	for (int i = 0; i < 10; ++i) {
		GLevelPath* next = paths->getRandomCarPath(NameId("NeutralCar"));
		ASSERT_TRUE(next);
		// With two paths, not repeating the last one leaves a single choice, so the draws must
		// alternate.
		EXPECT_NE(next, previous) << i;
		previous = next;
	}
	GLevelPath* bus = paths->getCarPaths(NameId("Place1")).at(0);
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(paths->getRandomCarPath(NameId("Place1")), bus);
	EXPECT_EQ(paths->getRandomCarPath(NameId("Nowhere")), nullptr);
	EXPECT_TRUE(paths->getCarPaths(NameId("Nowhere")).empty());
	EXPECT_EQ(paths->getRandomPedestrianPath(), nullptr);
}

TEST(GLevelPathsTest, ThreePedestrianPathsNeverRepeatAndFollowEachOtherEvenly)
{
	// A fixed seed makes the counts below the same on each run; unseeded, the tolerance could fail
	// by chance.
	getRandom()->seedMT(2024);
	auto paths = readPaths("<PedestrianPaths><Path ID=\"a\"/><Path ID=\"b\"/><Path ID=\"c\"/></PedestrianPaths>");
	std::map<std::pair<GLevelPath*, GLevelPath*>, int> follows;
	GLevelPath* previous = paths->getRandomPedestrianPath();
	constexpr int Draws = 6000;
	for (int i = 0; i < Draws; ++i) {
		GLevelPath* next = paths->getRandomPedestrianPath();
		ASSERT_NE(next, previous) << i;
		++follows[{previous, next}];
		previous = next;
	}
	// six ordered pairs of different paths, each about a sixth of the draws
	ASSERT_EQ(follows.size(), 6u);
	for (const auto& pair : follows) {
		// 6000 draws over six pairs is 1000 each, so a count has to lie between 850 and 1150.
		EXPECT_GT(pair.second, Draws / 6 - 150);
		EXPECT_LT(pair.second, Draws / 6 + 150);
	}
}

TEST(GLevelPathsTest, LoadingAgainReplacesEveryPath)
{
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	auto load = [&](int firstTime) {
		std::string body = "<LevelPaths><CarPaths>";
		// Three consecutive times mark which load a path came from: 1 to 3 for the first, 11 to 13
		// for the second.
		for (int time = firstTime; time < firstTime + 3; ++time)
			body += "<Path ID=\"Car\" Time=\"" + std::to_string(time) + "\"/>";
		body += "</CarPaths><PedestrianPaths><Path/></PedestrianPaths></LevelPaths>";
		test::CLevelXml xml(body);
		EXPECT_TRUE(paths->load(xml.reader()));
	};
	load(1);
	for (int i = 0; i < 4; ++i)
		EXPECT_LE(paths->getRandomCarPath(NameId("Car"))->getTimeMin(), 3);
	load(11);
	ASSERT_EQ(paths->getCarPaths(NameId("Car")).size(), 3u);
	EXPECT_EQ(paths->getPedestrianPathCount(), 1u);
	for (int i = 0; i < 8; ++i)
		EXPECT_GE(paths->getRandomCarPath(NameId("Car"))->getTimeMin(), 11);

	test::CLevelXml other("<LevelPaths><PedestrianPaths><Path/><Path/></PedestrianPaths></LevelPaths>");
	EXPECT_TRUE(paths->load(other.reader()));
	EXPECT_TRUE(paths->getCarPaths(NameId("Car")).empty());
	EXPECT_EQ(paths->getRandomCarPath(NameId("Car")), nullptr);
	EXPECT_EQ(paths->getPedestrianPathCount(), 2u);
}

TEST(GLevelPathsTest, InputEndingEarlyKeepsWhatWasRead)
{
	auto paths = CSmartPointer<GLevelPaths>::adopt(new GLevelPaths());
	// The text stops inside an open Path. The load reports failure, yet that path is counted along
	// with the finished ones.
	test::CLevelXml xml("<LevelPaths>" + TwoCarsOneBus + "<PedestrianPaths><Path><p p=\"1,1\"/>");
	EXPECT_FALSE(paths->load(xml.reader()));
	EXPECT_EQ(paths->getCarPaths(NameId("NeutralCar")).size(), 2u);
	EXPECT_EQ(paths->getPedestrianPathCount(), 1u);
	// A null reader fails too, but it leaves the object empty instead of holding the earlier
	// paths.
	EXPECT_FALSE(paths->load(nullptr));
	EXPECT_EQ(paths->getPedestrianPathCount(), 0u);
}
