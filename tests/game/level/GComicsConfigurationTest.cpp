/*
 * Feeds small XML documents to GComicsConfiguration and checks which entries can then be looked up
 * by level number. readComics wraps a fragment in the root element, loads it and hands back the
 * object, while the load result travels separately through an optional pointer. The cases cover
 * duplicates, missing fields, scene paths that climb out of the content folder, truncated input
 * and a second load into the same object.
 */
#include "game/level/GComicsConfiguration.h"
#include "tests/game/level/LevelDataFixtures.h"

#include <gtest/gtest.h>

using namespace korvix;
using namespace quellbay;

namespace {

CSmartPointer<GComicsConfiguration> readComics(const std::string& body, bool* result = nullptr)
{
	auto comics = CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration());
	test::CLevelXml xml("<?xml version=\"1.0\"?>\n<ComicsConfiguration>" + body + "</ComicsConfiguration>");
	const bool loaded = comics->load(xml.reader());
	if (result)
		*result = loaded;
	return comics;
}

} // namespace

TEST(GComicsConfigurationTest, OneEntryPerLevelTheFirstWins)
{
	test::CScopedLogCapture capture;
	bool loaded = false;
	auto comics = readComics("<Comics><Level Value=\"3\"/><ScenePath Value=\"scenes/comics/Comic1.kscn\"/></Comics>"
							 "<Comics><Level Value=\"3\"/><ScenePath Value=\"scenes/comics/Other.kscn\"/></Comics>"
							 "<Comics><Level Value=\"8\"/></Comics>"
							 "<Comics><ScenePath Value=\"scenes/comics/Zero.kscn\"/><Other Value=\"1\"/></Comics>"
							 "<Other><Comics><Level Value=\"20\"/></Comics></Other>",
		&loaded);
	EXPECT_TRUE(loaded);
	// Levels 3, 8 and 0 remain: the repeated 3 is rejected, a missing Level reads as 0, and the
	// Comics nested under Other is not an entry.
	EXPECT_EQ(comics->getCount(), 3u);
	ASSERT_TRUE(comics->find(3));
	EXPECT_EQ(comics->find(3)->getScenePath(), "scenes/comics/Comic1.kscn");
	EXPECT_TRUE(capture.contains("Comics configuration: a second comic after level 3 is left out", ELL_WARNING));
	// an entry without a scene opens nothing
	ASSERT_TRUE(comics->find(8));
	EXPECT_TRUE(comics->find(8)->getScenePath().empty());
	ASSERT_TRUE(comics->find(0));
	EXPECT_EQ(comics->find(0)->getScenePath(), "scenes/comics/Zero.kscn");
	EXPECT_EQ(comics->find(20), nullptr);
	EXPECT_EQ(comics->find(4), nullptr);
}

TEST(GComicsConfigurationTest, ScenePathsLeavingTheContentFolderAreDropped)
{
	const struct
	{
		const char* Path;
		// A ".." is accepted while the path stays inside: one after "scenes" is kept, a second one
		// climbs out and is dropped.
		bool Kept;
	} cases[] = {
		{"scenes/comics/Comic1.kscn", true},
		{"scenes/../scenes/Comic.kscn", true},
		{"/etc/passwd", false},
		{"../../home/user/Comic.kscn", false},
		{"scenes/../../Comic.kscn", false},
		{"C:\\Comics\\Comic.kscn", false},
		{"..\\Comic.kscn", false},
	};
	for (const auto& c : cases) {
		// A capture per row keeps a warning about an earlier path from satisfying this row's
		// check.
		test::CScopedLogCapture capture;
		auto comics = readComics(std::string("<Comics><Level Value=\"1\"/><ScenePath Value=\"") + c.Path +
			"\"/></Comics>");
		// Dropping the path must not drop the entry, so level 1 is found for the rejected rows
		// too.
		ASSERT_TRUE(comics->find(1)) << c.Path;
		EXPECT_EQ(comics->find(1)->getScenePath(), c.Kept ? c.Path : "") << c.Path;
		EXPECT_EQ(capture.contains(std::string("Comics configuration: ScenePath '") + c.Path +
						  "' leaves the content folder; it is dropped",
					  ELL_WARNING),
			!c.Kept)
			<< c.Path;
	}
}

TEST(GComicsConfigurationTest, CutInputAndReloading)
{
	auto comics = CSmartPointer<GComicsConfiguration>::adopt(new GComicsConfiguration());
	test::CLevelXml cut("<ComicsConfiguration><Comics><Level Value=\"2\"/></Comics><Comics>");
	EXPECT_FALSE(comics->load(cut.reader()));
	// The load reports failure for the cut document, yet the entry completed before the cut stays.
	EXPECT_TRUE(comics->find(2));
	test::CLevelXml empty("<ComicsConfiguration/>");
	EXPECT_FALSE(comics->load(empty.reader()));
	// This load fails as well, but it has cleared level 2 left by the first one.
	EXPECT_EQ(comics->getCount(), 0u);
}
