/*
 * Checks what a TextureContent answers about sizes, opaque pixels and its texture, and when it
 * lets the texture and the device go. The fixture opens a device on Irrlicht's null driver, which
 * draws nothing, and make() wraps an image and a texture created from it in a content. The tests
 * then swap, clear or destroy contents and search the driver's texture list to see which textures
 * are still held. Reference counts show the same for the device.
 */
#include "engine/content/CImageRegistry.h"
#include "engine/content/TextureContent.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

// Compares addresses only and never reads through texture, so it may be asked about a texture that
// has already been destroyed.
bool holds(irr::video::IVideoDriver* driver, irr::video::ITexture* texture)
{
	for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
		if (driver->getTextureByIndex(i) == texture)
			return true;
	return false;
}

class TextureContentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// This reference ends with SetUp, so the Irrlicht device lives on only through what
		// CVideoDevice holds.
		auto device = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL));
		Device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(device.get(), nullptr));
	}

	CSmartPointer<TextureContent> make(irr::video::IImage* image)
	{
		irr::video::ITexture* texture = Device->createTexture(image, "picture.png");
		auto content = CSmartPointer<TextureContent>::adopt(
			new TextureContent(ContentId(nullptr, "picture.png"), "picture.png", Device.get(), texture, image));
		// Gives back the creator's reference, so that from here on the content's hold decides how
		// long the texture stays in the driver.
		texture->drop();
		return content;
	}

	CSmartPointer<video::CVideoDevice> Device;
	CSmartPointer<irr::video::IImage> Pattern = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(8, 6));
};

TEST_F(TextureContentTest, SizesComeFromTheImageWhereTheDriverReportsNone)
{
	auto content = make(Pattern.get());
	ASSERT_TRUE(content->getTexture());
	EXPECT_EQ(content->getTexture()->getSize(), irr::core::dimension2d<irr::u32>(0, 0));
	EXPECT_EQ(content->getImageSize(), irr::core::dimension2d<irr::u32>(8, 6));
	EXPECT_EQ(content->getTextureSize(), irr::core::dimension2d<irr::u32>(8, 6));
	EXPECT_EQ(content->getTypeCode(), ECT_TEXTURE);
	EXPECT_EQ(content->getContentFlags() & ECF_SHARED, uint32_t(ECF_SHARED));
	EXPECT_EQ(content->getImageFileName(), "picture.png");
}

TEST_F(TextureContentTest, AlphaMaskAnswersOpaquePixelsInsideThePicture)
{
	auto content = make(Pattern.get());
	struct SCase
	{
		int32_t X, Y;
		bool Opaque;
	};
	// The pattern is 8 by 6, so x runs from 0 to 7 and y from 0 to 5. The last three cases lie one
	// step outside and must answer false.
	for (const SCase& entry : {SCase{0, 0, true}, SCase{1, 5, true}, SCase{2, 0, false}, SCase{7, 5, false},
			 SCase{4, 3, true}, SCase{-1, 0, false}, SCase{8, 0, false}, SCase{0, 6, false}})
		EXPECT_EQ(content->isOpaqueAt(entry.X, entry.Y), entry.Opaque) << entry.X << ", " << entry.Y;

	// above 20 counts as opaque
	auto edge = CSmartPointer<irr::video::IImage>::adopt(getImageRegistry()->getImageFactory()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(2, 1)));
	// The colours run against the alpha values: white at alpha 20 is not opaque and black at 21
	// is, so colour cannot be what decides.
	edge->setPixel(0, 0, irr::video::SColor(20, 255, 255, 255));
	edge->setPixel(1, 0, irr::video::SColor(21, 0, 0, 0));
	auto thin = make(edge.get());
	EXPECT_FALSE(thin->isOpaqueAt(0, 0));
	EXPECT_TRUE(thin->isOpaqueAt(1, 0));

	// a format without alpha is opaque everywhere
	auto solid = CSmartPointer<ImageContent>::adopt(
		ImageContent::createConverted(ContentId(), irr::video::ECF_R8G8B8, Pattern.get()));
	// Pixel (2, 0) is see-through in the pattern itself, as the table above shows, so only the
	// lost alpha channel makes it opaque here.
	EXPECT_TRUE(make(solid->getImage())->isOpaqueAt(2, 0));
}

TEST_F(TextureContentTest, ReleasedTexturesLeaveTheDriversCache)
{
	irr::video::IVideoDriver* driver = Device->getVideoDriver();
	auto content = make(Pattern.get());
	irr::video::ITexture* first = content->getTexture();
	EXPECT_TRUE(holds(driver, first));

	irr::video::ITexture* second = Device->createTexture(Pattern.get(), "again");
	content->setTexture(Device.get(), second, nullptr);
	second->drop();
	EXPECT_FALSE(holds(driver, first));
	EXPECT_TRUE(holds(driver, second));

	// Clearing the texture must not clear the picture size, which is still 8 by 6 below.
	content->setTexture(nullptr, nullptr, nullptr);
	EXPECT_FALSE(holds(driver, second));
	EXPECT_EQ(content->getTexture(), nullptr);
	EXPECT_EQ(content->getImageSize(), irr::core::dimension2d<irr::u32>(8, 6));

	auto other = make(Pattern.get());
	irr::video::ITexture* third = other->getTexture();
	other = nullptr;
	EXPECT_FALSE(holds(driver, third));
}

// A content keeps its device object (not the driver) alive and still answers
// its sizes and mask once the device is closed; it lets the device go last.
TEST_F(TextureContentTest, AContentMayOutliveItsDevice)
{
	auto content = make(Pattern.get());
	Device->close();
	CSmartPointer<video::CVideoDevice> watch(Device.get());
	// With the fixture's reference gone, the two left are watch and the content.
	Device = nullptr;
	EXPECT_EQ(watch->getReferenceCount(), 2);
	EXPECT_FALSE(watch->isOpen());
	EXPECT_EQ(content->getImageSize(), irr::core::dimension2d<irr::u32>(8, 6));
	EXPECT_TRUE(content->isOpaqueAt(0, 0));
	EXPECT_FALSE(content->isOpaqueAt(2, 0));
	content = nullptr;
	EXPECT_EQ(watch->getReferenceCount(), 1);
}

} // namespace
} // namespace korvix
