/*
 * Checks that textures are made from decoded images, dropped with the old video driver and rebuilt
 * on the new one. Most tests run a whole application on a fake window system, with a processor
 * that reads images straight from files; one test uses a real content manager to follow the
 * references between texture and image. In the device test a relay passes the events to the
 * processor first and to the cached textures second, because the rebuild needs the processor to
 * know the new device already.
 */
#include "engine/app/CApplication.h"
#include "engine/content/CContentManager.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/content/CImageProcessor.h"
#include "engine/content/CImageRegistry.h"
#include "engine/content/CTextureProcessor.h"
#include "engine/content/TextureContent.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/ListenerPriority.h"
#include "engine/core/SystemEvents.h"
#include "engine/io/CVirtualFile.h"
#include "engine/io/IFileSystem.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CFakePlatform.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CStubContentProcessor.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/ImageFixtures.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <irrlicht.h>
#include <set>

namespace korvix {
namespace {

// The content manager's part, played by the file system and the registry.
class CFileTextureProcessor : public CTextureProcessor
{
public:
	CFileTextureProcessor(video::CVideoDevice* device, io::IFileSystem* fileSystem)
		: CTextureProcessor(device), FileSystem(fileSystem)
	{
	}

protected:
	// Answers with a new image that the caller must release, so no content manager is needed; the
	// tests pass null for it.
	ImageContent* getImage(CContentManager*, irr::io::IReadFile* file) override
	{
		return getImageRegistry()->loadImage(file, ContentId(nullptr, file->getFileName().c_str()));
	}
	ImageContent* getImage(CContentManager*, const std::string& path) override
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(path));
		// The opened file is released on return, which is fine because the image is decoded before
		// that. A path that can't be opened gives null, as an undecodable file does.
		return file ? getImage(nullptr, file.get()) : nullptr;
	}

private:
	CSmartPointer<io::IFileSystem> FileSystem;
};

// Searches the driver's own texture list, which shows whether the driver still keeps a texture
// without touching the texture itself.
bool holds(irr::video::IVideoDriver* driver, irr::video::ITexture* texture)
{
	for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
		if (driver->getTextureByIndex(i) == texture)
			return true;
	return false;
}

// Stands in for the processors manager and the content manager: hands the
// device events to the processor, then the cache.
class CDeviceEventRelay : public IEventListener
{
public:
	CDeviceEventRelay(CTextureProcessor* processor, ContentMap* cache) : Processor(processor), Cache(cache)
	{
		CategoryMask = EEC_DEVICE;
	}

	// The old driver has to be noted while the application can still name it, and the count has to
	// be taken here, right after handleAll, while that driver's list can still be read. The result
	// is false so that the event goes on to the other listeners.
	bool onEvent(CEvent* event) override
	{
		Processor->route(ERM_SELF, event);
		if (event->getTypeId() == CEventSystemDeviceVideoDriverDestroyed::TypeId)
			OldDriver = getApplication()->getVideoDriver();
		Processor->handleAll(event, *Cache);
		if (OldDriver && event->getTypeId() == CEventSystemDeviceVideoDriverDestroyed::TypeId)
			for (irr::u32 i = 0; i < OldDriver->getTextureCount(); ++i)
				if (OldTextures.count(OldDriver->getTextureByIndex(i)))
					++OldTexturesLeft;
		return false;
	}

	CTextureProcessor* Processor;
	ContentMap* Cache;
	irr::video::IVideoDriver* OldDriver = nullptr;
	// Kept as addresses to compare only; the textures may be gone by then, so they must not be
	// dereferenced.
	std::set<irr::video::ITexture*> OldTextures;
	int OldTexturesLeft = 0;
};

class CTextureProcessorTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Windows = CSmartPointer<test::CFakeWindowSystem>::adopt(new test::CFakeWindowSystem());
		Parameters.DriverType = EDT_OPENGL_DRIVER;
		// Parameters holds plain pointers, while Windows and Clock own the objects. They must stay
		// alive as long as the application runs and as long as Parameters is used to recreate the
		// device.
		Parameters.WindowSystem = Windows.get();
		Parameters.Clock = Clock.get();
		Application = CSmartPointer<CApplication>::adopt(createApplication(Parameters));
		ASSERT_TRUE(Application);
		Processor = CSmartPointer<CFileTextureProcessor>::adopt(
			new CFileTextureProcessor(Application->getVideoDevice(), Application->getFileSystem()));
		for (const char* name : {"a.png", "b.tga", "c.bmp"})
			ASSERT_TRUE(test::writeImageFile(Pattern.get(), Folder / name));
	}

	void TearDown() override
	{
		// Each entry owns the one reference released into it. The textures go first, while the
		// driver that made them is still there, then the processor, and the application last.
		for (auto& entry : Cache)
			entry.second->drop();
		Processor = nullptr;
		Application = nullptr;
	}

	CSmartPointer<TextureContent> load(const std::string& path)
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(Application->getFileSystem()->openFile(path));
		if (!file)
			return {};
		CContent* content = Processor->load(nullptr, file.get(), ContentId(nullptr, path));
		// A null from the processor passes through the cast and gives an empty pointer, so tests
		// can check the result directly.
		return CSmartPointer<TextureContent>::adopt(dynamic_cast<TextureContent*>(content));
	}

	test::CScopedLogCapture Log;
	test::CTemporaryFolder Folder;
	CSmartPointer<test::CFakeWindowSystem> Windows;
	CSmartPointer<test::CFakeClock> Clock = CSmartPointer<test::CFakeClock>::adopt(new test::CFakeClock());
	SApplicationParameters Parameters;
	CSmartPointer<CApplication> Application;
	CSmartPointer<CFileTextureProcessor> Processor;
	ContentMap Cache;
	CSmartPointer<irr::video::IImage> Pattern = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(8, 6));
};

TEST_F(CTextureProcessorTest, LoadsATextureFromTheImageOfTheSameFile)
{
	auto texture = load(Folder / "a.png");
	ASSERT_TRUE(texture);
	EXPECT_EQ(texture->getImageFileName(), Folder / "a.png");
	EXPECT_EQ(texture->getContentId().getName(), Folder / "a.png");
	EXPECT_EQ(texture->getImageSize(), irr::core::dimension2d<irr::u32>(8, 6));
	EXPECT_TRUE(holds(Application->getVideoDriver(), texture->getTexture()));
	EXPECT_TRUE(Log.contains("Loaded texture"));
	EXPECT_EQ(Processor->getPriority(), 1u);
	EXPECT_NE(Processor->getCategoryMask() & EEC_DEVICE, 0u);
}

TEST_F(CTextureProcessorTest, NoImageOrNoDeviceGivesNullQuietly)
{
	Folder.writeFile("broken.png", "not a png");
	EXPECT_FALSE(load(Folder / "broken.png"));
	EXPECT_FALSE(Log.contains("Loaded texture"));
	// without a content manager the base class finds no image
	auto plain = CSmartPointer<CTextureProcessor>::adopt(new CTextureProcessor(Application->getVideoDevice()));
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(Application->getFileSystem()->openFile(Folder / "a.png"));
	EXPECT_EQ(plain->load(nullptr, file.get(), ContentId()), nullptr);
	// a device without a driver makes no texture of a good image
	auto driverless = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(nullptr, nullptr));
	auto withoutDriver = CSmartPointer<CFileTextureProcessor>::adopt(
		new CFileTextureProcessor(driverless.get(), Application->getFileSystem()));
	EXPECT_EQ(withoutDriver->load(nullptr, file.get(), ContentId()), nullptr);
	CScopedEvent<CEventSystemDeviceVideoDriverDestroyed> event;
	// The event goes to the processor alone. The application keeps its driver and files, so the
	// failure of the following load comes from the processor having let go of its device.
	Processor->route(ERM_SELF, event.get());
	EXPECT_EQ(Processor->getVideoDevice(), nullptr);
	EXPECT_FALSE(load(Folder / "a.png"));
}

// What the image type answers is checked: another class gives no texture and
// leaves its reference with the cache.
TEST(CTextureProcessorImageTypeTest, ContentOfAnotherClassIsGivenBack)
{
	auto files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	files->Files["a.png"] = "x";
	auto device = CSmartPointer<video::CVideoDevice>::adopt(new video::CVideoDevice(nullptr, nullptr));
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager());
	// The adopted pointer is a temporary that drops its reference at the end of the statement;
	// from then on the registry's reference keeps the processor alive.
	processors->addProcessor(CSmartPointer<test::CStubContentProcessor>::adopt(
		new test::CStubContentProcessor(ECT_IMAGE, ECF_SHARED)).get());
	processors->addProcessor(CSmartPointer<CTextureProcessor>::adopt(new CTextureProcessor(device.get())).get());
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, files.get(), processors.get()));

	// The texture processor asks the manager for the image of the same name and gets the stub's
	// content, which is not an ImageContent.
	EXPECT_EQ(manager->getContent(ECT_TEXTURE, "a.png", false), nullptr);
	CContent* stub = manager->findContent(ECT_IMAGE, ContentId(manager.get(), "a.png"));
	ASSERT_NE(stub, nullptr);
	// Only the cache's reference is left. A processor that kept the one it was handed would make
	// this 2.
	EXPECT_EQ(stub->getReferenceCount(), 1);

	// the same when a new driver rebuilds a cached texture from its image file
	auto processor = CSmartPointer<CTextureProcessor>::adopt(new CTextureProcessor(device.get()));
	auto cached = CSmartPointer<TextureContent>::adopt(
		new TextureContent(ContentId(manager.get(), "b.tex"), "a.png", nullptr, nullptr, nullptr));
	// The map borrows the texture, and the smart pointer above still owns it, so nothing is
	// dropped from the map here.
	ContentMap cache{{1u, cached.get()}};
	CScopedEvent<CEventSystemDeviceVideoDriverCreated> created(device.get());
	processor->handleAll(created.get(), cache);
	EXPECT_EQ(stub->getReferenceCount(), 1);
	EXPECT_EQ(cached->getTexture(), nullptr);
}

TEST_F(CTextureProcessorTest, RecreatingTheDeviceRebuildsEveryCachedTexture)
{
	auto relay = CSmartPointer<CDeviceEventRelay>::adopt(new CDeviceEventRelay(Processor.get(), &Cache));
	Application->addEventListener(relay.get(), ELP_CONTENT_MANAGER);
	uint32_t key = 0;
	for (const char* name : {"a.png", "b.tga", "c.bmp"}) {
		auto texture = load(Folder / name);
		ASSERT_TRUE(texture);
		relay->OldTextures.insert(texture->getTexture());
		// release passes the reference to the cache, and TearDown drops it. The address was noted
		// the line before, while the smart pointer still held the texture.
		Cache[key++] = texture.release();
	}
	// Removed after its texture was made, so that the rebuild finds no file for the third entry.
	ASSERT_EQ(std::remove((Folder / "c.bmp").c_str()), 0);
	video::CVideoDevice* oldDevice = Application->getVideoDevice();
	// An extra reference keeps the old device alive past the switch, so it can still be asked
	// whether it is open. It also keeps its address from being reused, without which the
	// comparison of old and new device below would prove nothing.
	auto keepOld = CSmartPointer<video::CVideoDevice>(oldDevice);

	ASSERT_TRUE(Application->recreateDevice(Parameters));
	// Every texture of the old driver must have left its list by the time the destroyed event was
	// handled.
	EXPECT_EQ(relay->OldTexturesLeft, 0);
	EXPECT_FALSE(oldDevice->isOpen());
	EXPECT_EQ(Processor->getVideoDevice(), Application->getVideoDevice());
	ASSERT_NE(Application->getVideoDevice(), oldDevice);

	irr::video::IVideoDriver* driver = Application->getVideoDriver();
	// Keys 0 and 1 are a.png and b.tga, whose files still exist. The cast needs no check because
	// only textures were put into the cache.
	for (uint32_t i = 0; i < 2; ++i) {
		auto* texture = static_cast<TextureContent*>(Cache[i]);
		ASSERT_TRUE(texture->getTexture()) << texture->getImageFileName();
		EXPECT_TRUE(holds(driver, texture->getTexture()));
		EXPECT_EQ(texture->getTextureSize(), irr::core::dimension2d<irr::u32>(8, 6));
	}
	// a file that can no longer be read leaves its texture null
	EXPECT_EQ(static_cast<TextureContent*>(Cache[2])->getTexture(), nullptr);
	// The relay is local to the test while the application lives on until TearDown, so it is
	// unregistered before it goes.
	Application->removeEventListener(relay.get());
}

TEST(CImageProcessor, LoadsAndSavesThroughTheRegistryAndLogs)
{
	test::CScopedLogCapture log;
	auto processor = CSmartPointer<CImageProcessor>::adopt(new CImageProcessor());
	EXPECT_EQ(processor->getTypeCode(), ECT_IMAGE);
	auto pattern = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(3, 2));
	const std::string bytes = test::encodeImage(pattern.get(), "png");
	auto file = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("tile.png"));
	file->write(bytes.data(), static_cast<irr::u32>(bytes.size()));
	// Back to the start after writing, or the loader would begin at the end of the data.
	file->seek(0);
	auto image = CSmartPointer<CContent>::adopt(processor->load(nullptr, file.get(), ContentId(nullptr, "tile.png")));
	ASSERT_TRUE(image);
	ASSERT_FALSE(log.sink().Lines.empty());
	EXPECT_EQ(log.sink().Lines.back().Text, "Loaded image");
	EXPECT_EQ(log.sink().Lines.back().Source, "tile.png");

	auto junk = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("junk.png"));
	junk->write("junk", 4);
	EXPECT_EQ(processor->load(nullptr, junk.get(), ContentId()), nullptr);
	// The last line is read because a loader may have logged its own refusal before the
	// processor's warning.
	EXPECT_EQ(log.sink().Lines.back().Text, "Can't load image");
	EXPECT_EQ(log.sink().Lines.back().Level, ELL_WARNING);

	auto low = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("out.jpg"));
	auto high = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile("out.jpg"));
	EXPECT_TRUE(processor->save(nullptr, image.get(), low.get(), 10));
	EXPECT_TRUE(processor->save(nullptr, image.get(), high.get(), 100));
	// The same picture at quality 10 must take fewer bytes than at 100, which shows that save
	// hands the quality on to the writer.
	EXPECT_LT(low->getSize(), high->getSize());
	EXPECT_FALSE(processor->save(nullptr, image.get(), CSmartPointer<io::CVirtualFile>::adopt(
		new io::CVirtualFile("out.wal")).get(), 0));
	EXPECT_FALSE(processor->save(nullptr, nullptr, low.get(), 0));
}

} // namespace
} // namespace korvix
