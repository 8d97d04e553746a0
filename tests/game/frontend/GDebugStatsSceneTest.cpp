/*
 * Checks the text built from the three figures, and that showing the scene again swaps its text
 * node for a new one instead of adding a second.
 */
#include "engine/nodes/TextNode.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/GDebugStatsScene.h"
#include "tests/game/frontend/FrontEndFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellbay {
namespace {

using namespace korvix;
using test::CFrontEndBed;

TEST(GDebugStatsSceneTest, TheTextOfTheFigures)
{
	// The last line is half the third argument in whole numbers: 500 gives 250, and 1 gives 0.
	EXPECT_EQ(GDebugStatsScene::makeStatsText(60, 10, 500), L"fps: 60\nms:10\n250");
	EXPECT_EQ(GDebugStatsScene::makeStatsText(0, 0, 1), L"fps: 0\nms:0\n0");
}

TEST(GDebugStatsSceneTest, EachEntryReplacesItsOneTextNode)
{
	CFrontEndBed bed;
	CSmartPointer<GDebugStatsScene> stats = bed.showStandIn<GDebugStatsScene>();
	EXPECT_EQ(stats->getInterval(), 0u);
	ASSERT_TRUE(stats->getStatsText());
	EXPECT_EQ(stats->getChildCount(), 1u);
	EXPECT_TRUE(stats->getStatsText()->getFont());
	EXPECT_EQ(stats->getStatsText()->getPosition(), irr::core::vector3df(0, 0, 0));
	// every update writes the figures: three lines
	const std::wstring& text = stats->getStatsText()->getText();
	EXPECT_EQ(text.rfind(L"fps: ", 0), 0u) << std::string(text.begin(), text.end());
	EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 2);

	// Holds a reference, so that the first node can still be compared and asked for its parent
	// after the scene has let go of it.
	CSmartPointer<TextNode> first(stats->getStatsText());
	bed.showStandIn<GBaseSceneNode>();
	// Showing another scene in between makes this a second entry.
	bed.showAlone(stats.get());
	EXPECT_EQ(stats->getChildCount(), 1u);
	EXPECT_NE(stats->getStatsText(), first.get());
	EXPECT_EQ(first->getParent(), nullptr);
}

} // namespace
} // namespace quellbay
