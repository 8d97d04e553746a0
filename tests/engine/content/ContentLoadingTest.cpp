/*
 * Takes one 8 x 4 image from a temporary folder through a whole application that runs on a fake
 * window system. The same path is asked for twice, then the device is recreated and the texture is
 * looked at again. The content manager is registered as a listener before the re-creation and
 * removed at the end, while both objects still exist.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/TextureContent.h"
#include "engine/core/ListenerPriority.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// The application's own processors load a texture from its image file, share
// it, and rebuild it in the driver made by a device re-creation.
TEST(ContentLoading, TexturesLoadThroughTheApplicationsProcessors)
{
	test::CTemporaryFolder folder;
	test::CScopedLogCapture log;
	auto image = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(8, 4));
	ASSERT_TRUE(test::writeImageFile(image.get(), folder / "button.png"));

	auto windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	parameters.WindowSystem = windows.get();
	auto application = CSmartPointer<CApplication>::adopt(createApplication(parameters));
	ASSERT_TRUE(application);
	auto content = CSmartPointer<CContentManager>::adopt(application->createContentManager());
	application->addEventListener(content.get(), ELP_CONTENT_MANAGER);

	// Each call hands out a reference of its own, so both are adopted even though they point to
	// one object.
	auto first = CSmartPointer<CContent>::adopt(content->getContent(ECT_TEXTURE, folder / "button.png"));
	auto second = CSmartPointer<CContent>::adopt(content->getContent(ECT_TEXTURE, folder / "button.png"));
	auto* texture = dynamic_cast<TextureContent*>(first.get());
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(first.get(), second.get());
	EXPECT_EQ(texture->getImageSize(), irr::core::dimension2d<irr::u32>(8, 4));
	EXPECT_NE(texture->getTexture(), nullptr);

	EXPECT_TRUE(log.contains("Loaded texture"));

	ASSERT_TRUE(application->recreateDevice(parameters));
	ASSERT_NE(texture->getTexture(), nullptr);
	// Finding the same pointer by name in the current driver shows that the content does not still
	// hold a texture of the old one.
	EXPECT_EQ(application->getVideoDriver()->findTexture(texture->getTexture()->getName()), texture->getTexture());
	application->removeEventListener(content.get());
}

} // namespace
} // namespace korvix
