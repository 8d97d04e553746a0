/*
 * Drives a cursor control against a fake window system and checks both sides: the position the
 * control reports and what it asked the fake to do. The fixture puts the pointer at screen
 * position (150, 80) in window 7, whose client area starts at (100, 50), so screen and client
 * coordinates differ by that offset. The tests cover moving, hiding, a window that no longer
 * exists and custom cursor images.
 */
#include "engine/platform/CCursorControl.h"
#include "tests/support/CFakePlatform.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix::test {
namespace {

using Position = irr::core::position2d<int>;

class CCursorControlTest : public ::testing::Test
{
protected:
	// Runs after both members below are built, so the control already exists when the fake
	// receives its window and pointer position.
	CCursorControlTest()
	{
		Windows->Window = 7;
		Windows->CursorX = 150;
		Windows->CursorY = 80;
	}

	CSmartPointer<CFakeWindowSystem> Windows = CSmartPointer<CFakeWindowSystem>::adopt(new CFakeWindowSystem());
	CSmartPointer<CCursorControl> Cursor =
		CSmartPointer<CCursorControl>::adopt(new CCursorControl(Windows.get(), 7));
};

TEST_F(CCursorControlTest, PositionIsInClientCoordinates)
{
	Cursor->updatePosition();
	// 150 - 100 = 50 and 80 - 50 = 30.
	EXPECT_EQ(Cursor->getPosition(), Position(50, 30));
	Cursor->setPosition(-5, 20);
	// Negative client coordinates are passed on, not clamped: 100 - 5 = 95 and 50 + 20 = 70.
	EXPECT_EQ(Windows->CursorX, 95);
	EXPECT_EQ(Windows->CursorY, 70);
	EXPECT_EQ(Cursor->getPosition(), Position(-5, 20));
}

TEST_F(CCursorControlTest, WindowThatIsGoneGivesMinusOneAndMovesNothing)
{
	Windows->Window = 0;
	Cursor->updatePosition();
	EXPECT_EQ(Cursor->getPosition(), Position(-1, -1));
	Cursor->setPosition(10, 10);
	EXPECT_TRUE(Windows->CursorMoves.empty());
	// The requested position is stored even though no move reached the window system.
	EXPECT_EQ(Cursor->getPosition(), Position(10, 10));
}

TEST_F(CCursorControlTest, HidingKeepsTheCursorWhereItIs)
{
	Cursor->setVisible(false);
	EXPECT_FALSE(Windows->CursorShown);
	EXPECT_FALSE(Cursor->isVisible());
	// Hiding issues one move, to the screen position the pointer already had.
	ASSERT_EQ(Windows->CursorMoves.size(), 1u);
	EXPECT_EQ(Windows->CursorMoves[0], std::make_pair(150, 80));
	// unchanged: nothing happens
	Cursor->setVisible(false);
	EXPECT_EQ(Windows->CursorMoves.size(), 1u);
	Cursor->setVisible(true);
	EXPECT_TRUE(Windows->CursorShown);
}

TEST_F(CCursorControlTest, CustomCursorFromAnImageAndBackToTheArrow)
{
	irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
	ASSERT_TRUE(device);
	irr::video::IImage* image =
		device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(16, 16));
	irr::video::IImage* empty =
		device->getVideoDriver()->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(0, 0));

	EXPECT_TRUE(Cursor->setCustomCursor(image, 3, 4));
	EXPECT_EQ(Windows->CursorImage, image);
	// an image without pixels changes nothing
	EXPECT_FALSE(Cursor->setCustomCursor(empty, 0, 0));
	EXPECT_EQ(Windows->CursorImage, image);
	EXPECT_TRUE(Cursor->setCustomCursor(nullptr, 0, 0));
	EXPECT_EQ(Windows->CursorImage, nullptr);

	empty->drop();
	image->drop();
	device->drop();
}

} // namespace
} // namespace korvix::test
