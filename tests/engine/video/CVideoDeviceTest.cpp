/*
 * Runs the video device on Irrlicht's null driver, which renders nothing, and checks how material
 * types are translated, how 2D pixels map to clip space, how textures enter and leave the driver's
 * cache, and what is left after close(). The fixture builds a new device for each test that uses
 * it; the projection is a static function and is tested without one.
 */
#include "engine/io/IFileSystem.h"
#include "engine/video/CVideoDevice.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix::video {
namespace {

class CVideoDeviceTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		auto device = CSmartPointer<irr::IrrlichtDevice>::adopt(irr::createDevice(irr::video::EDT_NULL,
			irr::core::dimension2d<irr::u32>(640, 480)));
		// A fatal failure here keeps the test body from running with a null Device.
		ASSERT_TRUE(device);
		Device = CSmartPointer<CVideoDevice>::adopt(new CVideoDevice(device.get(), FileSystem.get()));
	}

	test::CTemporaryFolder Folder;
	// Declared before Device, which is given the raw pointer, so it is destroyed after it.
	CSmartPointer<io::IFileSystem> FileSystem = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem());
	CSmartPointer<CVideoDevice> Device;
	CSmartPointer<irr::video::IImage> Image = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(4, 4));
};

TEST_F(CVideoDeviceTest, EngineMaterialTypesBlendOverWhatIsBeneath)
{
	// a driver without the added-colour program draws both alike
	for (const irr::video::E_MATERIAL_TYPE engineType :
		{EMT_TRANS_ALPHACH_VERTEXALPHA, EMT_TRANS_ALPHACH_VERTEXALPHA_ADD}) {
		irr::video::E_MATERIAL_TYPE type;
		float parameter = 0;
		Device->getDriverMaterialType(engineType, type, parameter);
		EXPECT_EQ(type, irr::video::EMT_ONETEXTURE_BLEND);
		irr::video::E_BLEND_FACTOR source, destination;
		irr::video::E_MODULATE_FUNC modulate;
		irr::u32 alphaSource;
		// The blend function travels packed into the float parameter, so it is unpacked again to
		// be checked.
		irr::video::unpack_textureBlendFunc(source, destination, modulate, alphaSource, parameter);
		EXPECT_EQ(source, irr::video::EBF_SRC_ALPHA);
		EXPECT_EQ(destination, irr::video::EBF_ONE_MINUS_SRC_ALPHA);
		EXPECT_EQ(alphaSource, irr::u32(irr::video::EAS_TEXTURE | irr::video::EAS_VERTEX_COLOR));
	}
	irr::video::E_MATERIAL_TYPE type;
	float parameter = 1;
	Device->getDriverMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA, type, parameter);
	EXPECT_EQ(type, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
}

TEST(CVideoDevice, TwoDProjectionMapsPixelsAndTheDepthRangeToClipSpace)
{
	const irr::core::matrix4 projection = CVideoDevice::build2DProjection({640, 480});
	struct SCase
	{
		irr::core::vector3df Pixel;
		irr::core::vector3df Clip;
	};
	// Y runs downwards in pixels and upwards in clip space, hence the change of sign. In the last
	// row 320 of 640 gives 0, and depth 0 in the range -10000 to 10000 gives 10000 / 20000 = 0.5.
	for (const SCase& entry : {SCase{{0, 0, -10000}, {-1, 1, 0}}, SCase{{640, 480, 10000}, {1, -1, 1}},
			 SCase{{320, 240, 0}, {0, 0, 0.5f}}}) {
		irr::core::vector3df clip;
		projection.transformVect(clip, entry.Pixel);
		EXPECT_TRUE(clip.equals(entry.Clip, 1e-5f)) << clip.X << " " << clip.Y << " " << clip.Z;
	}
}

TEST_F(CVideoDeviceTest, TexturesGetUniqueNamesAndLeaveTheCacheWhenReleased)
{
	irr::video::IVideoDriver* driver = Device->getVideoDriver();
	const irr::u32 before = driver->getTextureCount();
	// Irrlicht finds textures by name, so two of one name would be confused in its cache; the
	// device has to make the names differ.
	irr::video::ITexture* first = Device->createTexture(Image.get(), "same.png");
	irr::video::ITexture* second = Device->createTexture(Image.get(), "same.png");
	irr::video::ITexture* unnamed = Device->createTexture(Image.get(), "");
	ASSERT_TRUE(first && second && unnamed);
	EXPECT_NE(first->getName().getPath(), second->getName().getPath());
	EXPECT_FALSE(unnamed->getName().getPath().empty());
	EXPECT_EQ(driver->getTextureCount(), before + 3);
	Device->releaseTexture(first);
	Device->releaseTexture(second);
	Device->releaseTexture(unnamed);
	EXPECT_EQ(driver->getTextureCount(), before);
}

TEST_F(CVideoDeviceTest, AClosedDeviceDrawsAndMakesNothing)
{
	irr::video::ITexture* texture = Device->createTexture(Image.get(), "kept");
	ASSERT_TRUE(texture);
	Device->close();
	EXPECT_FALSE(Device->isOpen());
	EXPECT_EQ(Device->getVideoDriver(), nullptr);
	EXPECT_EQ(Device->getQuadBatch(), nullptr);
	EXPECT_EQ(Device->createTexture(Image.get(), "late"), nullptr);
	// Nothing is expected of these two calls but that they return with the driver gone.
	Device->begin2D();
	Device->setMaterial(irr::video::SMaterial());
	// the texture outlived its driver; releasing it only drops it
	Device->releaseTexture(texture);
}

} // namespace
} // namespace korvix::video
