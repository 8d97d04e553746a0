/*
 * Checks that the logger's minimum level holds back wide messages below it, while a narrow one
 * passes even at level 0.
 */
#include "engine/core/CLogger.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

TEST(CLogger, MinimumLevelFiltersOnlyTheWideOperations)
{
	test::CScopedLogCapture capture;
	CLogger* logger = getLogger();
	const int previous = logger->getLevel();

	logger->setLevel(2);
	// A level of 3 is refused and leaves the 2 in force.
	logger->setLevel(3);
	EXPECT_EQ(logger->getLevel(), 2);

	logger->logW(L"below", 1);
	logger->logWithSourceW(L"below too", L"here", 1);
	logger->logW(L"at the minimum \u00e9", 2);
	logger->logWithSourceW(L"with source", L"here", 2);
	logger->log("narrow passes", 0);

	ASSERT_EQ(capture.sink().Lines.size(), 3u);
	EXPECT_EQ(capture.sink().Lines[0].Text, "at the minimum \xc3\xa9");
	EXPECT_EQ(capture.sink().Lines[1].Source, "here");
	EXPECT_EQ(capture.sink().Lines[2].Text, "narrow passes");
	// Puts back the level found at the start for whatever logs next.
	logger->setLevel(previous);
}

} // namespace
} // namespace korvix
