/*
 * Loads LevelScores documents into GLevelScores and reads them back through lookup, which changes
 * the table when a name is not in it, so the count checks after a lookup matter. A last test takes
 * GResultReporter through start, time updates and stop.
 */
#include "game/level/GLevelScores.h"
#include "game/level/GResultReporter.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

TEST(GLevelScoresTest, ReadsEntriesAndTheLaterOfTwoNamesCounts)
{
	auto scores = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
	test::CLevelXml xml("<LevelScores><Level Name=\"level1\" Score=\"1000\" ExpertScore=\"2500.9\" Time=\"90.9\"/>"
						"<Level Name=\"level2\" Score=\"1\"/><Level Name=\"level2\" Score=\"2\"/>"
						"<Level Name=\"level3\"/><Other Name=\"level4\" Score=\"4\"/></LevelScores>");
	EXPECT_TRUE(scores->load(xml.reader()));
	EXPECT_EQ(scores->getCount(), 3u);
	const GLevelScores::SEntry one = scores->lookup("level1");
	EXPECT_EQ(one.Score, 1000);
	// Decimals are cut, not rounded: 2500.9 gives 2500 and the time of 90.9 gives 90.
	EXPECT_EQ(one.ExpertScore, 2500);
	EXPECT_EQ(one.Time, 90);
	EXPECT_EQ(scores->lookup("level2").Score, 2);
	// only a name: every value reads 0
	const GLevelScores::SEntry three = scores->lookup("level3");
	EXPECT_EQ(three.Score, 0);
	EXPECT_EQ(three.ExpertScore, 0);
	EXPECT_EQ(three.Time, 0);
	EXPECT_EQ(scores->getCount(), 3u);
}

TEST(GLevelScoresTest, ALookupOfAnUnlistedLevelInsertsItsDefaults)
{
	auto scores = CSmartPointer<GLevelScores>::adopt(new GLevelScores());
	const GLevelScores::SEntry entry = scores->lookup("level9");
	EXPECT_EQ(entry.Score, 0);
	EXPECT_EQ(entry.ExpertScore, 0);
	// An unlisted level gets a Time of 360, while a listed one without a Time reads 0.
	EXPECT_EQ(entry.Time, 360);
	EXPECT_EQ(scores->getCount(), 1u);

	test::CLevelXml cut("<LevelScores><Level Name=\"level1\" Score=\"5\"/>");
	EXPECT_FALSE(scores->load(cut.reader()));
	// The load dropped the inserted level9, so level1 is the single entry, kept although the input
	// was cut.
	EXPECT_EQ(scores->getCount(), 1u);
	EXPECT_EQ(scores->lookup("level1").Score, 5);
	EXPECT_FALSE(scores->load(nullptr));
	EXPECT_EQ(scores->getCount(), 0u);
}

TEST(GLevelScoresTest, TheResultReporterOnlyCountsUpdateTime)
{
	auto reporter = CSmartPointer<GResultReporter>::adopt(new GResultReporter());
	EXPECT_TRUE(reporter->start());
	reporter->reportLevelResult("level1", L"won");
	reporter->addUpdateTime(10);
	// The sum is past the signed 32-bit range, so the total must be unsigned or wider.
	reporter->addUpdateTime(4000000000u);
	EXPECT_EQ(reporter->getUpdateTime(), 4000000010u);
	EXPECT_TRUE(reporter->stop());
}
