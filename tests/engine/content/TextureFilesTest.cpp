/*
 * Checks that a picture file on disk becomes a texture, and that a missing file, a file that holds
 * no picture and a null device each give a null texture.
 */
#include "engine/content/TextureFiles.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CVideoDevice.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

namespace korvix {
namespace {

// A file named .bmp that holds a PNG still loads: the registry picks the loader.
TEST(TextureFilesTest, TextureFromAFileGoesThroughTheRegistry)
{
	test::CTemporaryFolder folder;
	auto fileSystem = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem());
	auto irrlicht = CSmartPointer<irr::IrrlichtDevice>::adopt(
		irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2d<irr::u32>(640, 480)));
	ASSERT_TRUE(irrlicht);
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(irrlicht.get(), fileSystem.get()));
	auto image = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(4, 4));

	// The last argument sets the format written, so the file's bytes are PNG whatever its name
	// says.
	ASSERT_TRUE(test::writeImageFile(image.get(), folder / "tile.bmp", "png"));
	irr::video::ITexture* texture = createTextureFromFile(device.get(), folder / "tile.bmp");
	ASSERT_TRUE(texture);
	device->releaseTexture(texture);
	EXPECT_EQ(createTextureFromFile(device.get(), folder / "missing.png"), nullptr);
	folder.writeFile("text.png", "not a picture");
	EXPECT_EQ(createTextureFromFile(device.get(), folder / "text.png"), nullptr);
	// This same file loaded above, so the null device alone accounts for the null result.
	EXPECT_EQ(createTextureFromFile(nullptr, folder / "tile.bmp"), nullptr);
}

} // namespace
} // namespace korvix
