/*
 * Follows atlas textures from the text of a rectangle to an object that a content manager finds by
 * name. The fixture writes sheets and collection files to a temporary folder, loads them through
 * the manager and then asks for single textures. A collection must be loaded before its names are
 * requested, because loading is what registers them in the manager's cache. Skipped or corrected
 * entries are recognised by their lines in the captured log. The last test swaps the disk for
 * files in memory and uses its own texture processor to get images without pixels.
 */
#include "engine/content/CContentManager.h"
#include "engine/content/CImageRegistry.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/IXMLReader.h"
#include "engine/content/TextureContent.h"
#include "engine/nodes/AtlasTexture.h"
#include "engine/nodes/AtlasTextureCollection.h"
#include "engine/nodes/ParseRectInts.h"
#include "tests/support/AtlasFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "engine/content/CContentProcessorsManager.h"
#include "engine/nodes/CAtlasTextureCollectionProcessor.h"
#include "engine/nodes/CAtlasTextureProcessor.h"
#include "tests/support/CMemoryFileSystem.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace korvix {
namespace {

using Rect = std::array<int32_t, 4>;

TEST(ParseRectIntsTest, ReadsUpToFourTruncatedNumbers)
{
	// Any text between numbers separates them: "-7.9;x3" gives -7, cut towards zero, then skips to
	// 3, and the two numbers not found stay 0. A fifth number is ignored, and values too large for
	// 32 bits stop at the limits.
	const struct
	{
		// A std::wstring carries its length, so the row with a zero in the middle arrives with all
		// 6 characters; a plain pointer would already end at the zero.
		std::wstring Text;
		Rect Expected;
	} cases[] = {
		{L"10,20,30,40", {10, 20, 30, 40}},
		{L"10 20 30 40", {10, 20, 30, 40}},
		{L"-5,0,10.9,4", {-5, 0, 10, 4}},
		{L"-7.9;x3", {-7, 3, 0, 0}},
		{L"", {0, 0, 0, 0}},
		{L"12", {12, 0, 0, 0}},
		{L"1,2,3,4,5", {1, 2, 3, 4}},
		{L"99999999999,-99999999999,1e3,0", {2147483647, -2147483647 - 1, 1000, 0}},
		{std::wstring(L"12\0 34", 6), {12, 0, 0, 0}}, // the text ends at its first zero
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
		EXPECT_EQ(parseRectInts(c.Text), c.Expected);
	}
}

TEST(AtlasTextureTest, NameSplitsIntoPrefixFrameAndSuffix)
{
	// Only digits directly before the extension are a frame number: "walk0003.png" gives 3, while
	// in "btn.0012" the digits follow the dot and belong to the suffix. Without such digits the
	// frame is -1.
	const struct
	{
		const char* Name;
		const char* Prefix;
		int32_t Frame;
		const char* Suffix;
	} cases[] = {
		{"walk0003.png", "walk", 3, ".png"},
		{"btn_0012.png", "btn_", 12, ".png"},
		{"btn.0012", "btn", -1, ".0012"},
		{"panel.png", "panel", -1, ".png"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		auto texture = CSmartPointer<AtlasTexture>::adopt(new AtlasTexture(ContentId(nullptr, c.Name), nullptr,
			irr::core::rectf(0.f, 0.f, 1.f, 1.f), irr::core::vector2df(), irr::core::vector2df()));
		EXPECT_EQ(texture->getNamePrefix(), c.Prefix);
		EXPECT_EQ(texture->getFrameNumber(), c.Frame);
		EXPECT_EQ(texture->getNameSuffix(), c.Suffix);
		EXPECT_EQ(texture->getPictureSize(), irr::core::vector2df(0.f, 0.f)) << "no texture, no size";
	}
}

class AtlasTextureCollectionTest : public ::testing::Test
{
protected:
	// Returns null when nothing loads or when the content is of another class. The caller gets a
	// reference of its own.
	CSmartPointer<AtlasTextureCollection> loadCollection(const std::string& path)
	{
		CContent* content = Bed.Content->getContent(ECT_ATLAS_TEXTURE_COLLECTION, path, false);
		auto* collection = dynamic_cast<AtlasTextureCollection*>(content);
		// The cast gives null for another class, and adopting that null would lose the reference
		// getContent handed out, so it is dropped here.
		if (!collection && content)
			content->drop();
		return CSmartPointer<AtlasTextureCollection>::adopt(collection);
	}
	// Serves two purposes: it finds a texture a collection has registered, or, for the path of an
	// image file, makes one of the whole image.
	CSmartPointer<AtlasTexture> atlasTexture(const std::string& name)
	{
		return CSmartPointer<AtlasTexture>::adopt(Bed.Content->loadAtlasTexture(name, false));
	}
	// Both fields must match exactly. For the messages counted here the source is the atlas
	// texture's name, which tells equal messages about different rectangles apart.
	int countLines(const std::string& text, const std::string& source)
	{
		int count = 0;
		for (const auto& line : Log.sink().Lines)
			count += line.Text == text && line.Source == source;
		return count;
	}

	// Searches for a part of a message, for lines whose remaining text the test does not spell
	// out.
	bool logHas(const std::string& part)
	{
		for (const auto& line : Log.sink().Lines)
			if (line.Text.find(part) != std::string::npos)
				return true;
		return false;
	}

	// Declared before Bed, so it is constructed first and destroyed last, and captures the log for
	// as long as the bed exists.
	test::CScopedLogCapture Log;
	test::CSceneBed Bed;
};

TEST_F(AtlasTextureCollectionTest, RegistersEachRectangleUnderItsName)
{
	const std::string path = test::writeUiAtlas(Bed.Folder.path());
	ASSERT_FALSE(path.empty());
	auto collection = loadCollection(path);
	ASSERT_TRUE(collection);
	EXPECT_TRUE(Log.contains("Loaded atlas texture collection"));
	EXPECT_EQ(collection->getAtlasTextures().size(), 3u);

	auto red = atlasTexture("ui/red.png");
	ASSERT_TRUE(red);
	EXPECT_EQ(red.get(), collection->getAtlasTextures()[0].get()) << "found in the cache by name";
	EXPECT_EQ(countLines("Added atlas texture", "ui/red.png"), 1);
	// UV coordinates are pixels divided by the sheet's size, 128 by 64 here: red's 16 by 8 pixels
	// end at 0.125 in both directions.
	EXPECT_FLOAT_EQ(red->getUVRect().UpperLeftCorner.X, 0.f);
	EXPECT_FLOAT_EQ(red->getUVRect().LowerRightCorner.X, 16.f / 128.f);
	EXPECT_FLOAT_EQ(red->getUVRect().LowerRightCorner.Y, 8.f / 64.f);
	EXPECT_EQ(red->getOffset(), irr::core::vector2df(1.f, 2.f));
	EXPECT_EQ(red->getMargin(), irr::core::vector2df(3.f, 4.f));
	EXPECT_EQ(red->getPictureSize(), irr::core::vector2df(16.f, 8.f));
	ASSERT_TRUE(red->getTextureContent());
	EXPECT_EQ(red->getTextureContent()->getImageFileName(), Bed.path("sheet.png"));

	auto green = atlasTexture("ui/green.png");
	ASSERT_TRUE(green);
	EXPECT_EQ(green->getTextureContent(), red->getTextureContent()) << "one texture per sheet";
	EXPECT_EQ(green->getPictureSize(), irr::core::vector2df(32.f, 32.f));
	// Green starts where red ends, at pixel 16, and runs to 48, which gives the width of 32
	// checked above.
	EXPECT_EQ(green->getUVRect(), irr::core::rectf(16.f / 128.f, 0.f, 48.f / 128.f, 0.5f));

	// the collection goes; the cache keeps what it registered
	AtlasTexture* kept = green.get();
	// green still holds its object, so a texture made anew could not get the same address, and
	// equal pointers do mean the same texture.
	collection = nullptr;
	EXPECT_EQ(atlasTexture("ui/green.png").get(), kept);
}

TEST_F(AtlasTextureCollectionTest, SkipsBadRectanglesWithAReasonAndFirstNameWins)
{
	ASSERT_TRUE(test::writeSheetImage(Bed.path("sheet.png"), 64, 32, {}));
	// The reader goes from top to bottom, so "late" asks for image 1 while only image 0 has been
	// read, and "wrong" may use it further down. The four numbers are left, top, right and bottom:
	// "wrong" runs from 30 back to 10, and "upside" from 10 up to 5. "line" and "row" have equal
	// edges in one direction. "after" stands behind the closing tag.
	Bed.Folder.writeFile("odd.atxc",
		"<AtlasTextureCollection>\n"
		"<a f=\"sheet.png\"/>\n"
		"<t n=\"one\" i=\"0\" r=\"0,0,16,8\"/>\n"
		"<t n=\"one\" i=\"0\" r=\"16,0,48,32\"/>\n"
		"<t n=\"late\" i=\"1\" r=\"0,0,4,4\"/>\n"
		"<a f=\"sheet.png\"/>\n"
		"<t n=\"negative\" i=\"-1\" r=\"0,0,4,4\"/>\n"
		"<t n=\"\" i=\"0\" r=\"0,0,4,4\"/>\n"
		"<t n=\"wrong\" i=\"1\" r=\"30,0,10,10\"/>\n"
		"<t n=\"upside\" i=\"0\" r=\"0,10,10,5\"/>\n"
		"<a f=\"missing.png\"/>\n"
		"<t n=\"missing\" i=\"2\" r=\"0,0,4,4\"/>\n"
		"<t n=\"line\" i=\"0\" r=\"4,0,4,8\"/>\n"
		"<t n=\"row\" i=\"0\" r=\"0,4,8,4\"/>\n"
		"<t n=\"sub//dot.png\" i=\"0\" r=\"0,0,1,1\"/>\n"
		"</AtlasTextureCollection>\n"
		"<t n=\"after\" i=\"0\" r=\"0,0,4,4\"/>\n");
	auto collection = loadCollection(Bed.path("odd.atxc"));
	ASSERT_TRUE(collection);

	ASSERT_EQ(collection->getAtlasTextures().size(), 7u) << "one, one again, wrong, upside, line, row, dot";
	// Both rectangles named "one" stay in the collection, but just the first is registered. The
	// second is still element 1, with its own 32 by 32 pixels.
	EXPECT_EQ(countLines("Added atlas texture", "one"), 1);
	auto one = atlasTexture("one");
	ASSERT_TRUE(one);
	EXPECT_EQ(one.get(), collection->getAtlasTextures()[0].get());
	EXPECT_EQ(one->getPictureSize(), irr::core::vector2df(16.f, 8.f));
	EXPECT_EQ(collection->getAtlasTextures()[1]->getPictureSize(), irr::core::vector2df(32.f, 32.f));

	// an index is refused from the number of images read so far, one past the last included
	const std::pair<const char*, const char*> skippedCases[] = {
		{"late", "Atlas texture skipped: no image of index 1"},
		{"negative", "Atlas texture skipped: no image of index -1"},
		{"missing", "Atlas texture skipped: the image missing.png does not load"},
	};
	// The log is checked as well as the missing texture, since a texture could be absent for a
	// different reason than the one expected.
	for (const auto& [skipped, reason] : skippedCases) {
		SCOPED_TRACE(skipped);
		EXPECT_EQ(countLines(reason, skipped), 1);
		EXPECT_FALSE(atlasTexture(skipped));
	}
	EXPECT_FALSE(atlasTexture("after")) << "read past the end of the collection";
	// the name is registered the way requests spell it
	EXPECT_TRUE(atlasTexture("sub/dot.png"));

	// no width or no height is a rectangle still, not a wrong one
	const std::pair<const char*, irr::core::rectf> thin[] = {
		{"line", irr::core::rectf(4.f / 64.f, 0.f, 4.f / 64.f, 8.f / 32.f)},
		{"row", irr::core::rectf(0.f, 4.f / 32.f, 8.f / 64.f, 4.f / 32.f)},
	};
	// "line" keeps both its X edges at 4/64 = 0.0625 and "row" both its Y edges at 4/32 = 0.125,
	// with no warning logged.
	for (const auto& [name, uv] : thin) {
		SCOPED_TRACE(name);
		EXPECT_EQ(countLines("WARN: image has wrong rectangle", name), 0);
		auto texture = atlasTexture(name);
		ASSERT_TRUE(texture);
		EXPECT_EQ(texture->getUVRect(), uv);
	}
	EXPECT_TRUE(Log.contains("Atlas texture skipped: a rectangle without a name"));

	// A reversed rectangle is not skipped. It is registered under its name with the whole sheet as
	// its area, and warned about once.
	for (const char* whole : {"wrong", "upside"}) {
		SCOPED_TRACE(whole);
		EXPECT_EQ(countLines("WARN: image has wrong rectangle", whole), 1);
		auto texture = atlasTexture(whole);
		ASSERT_TRUE(texture);
		EXPECT_EQ(texture->getUVRect(), irr::core::rectf(0.f, 0.f, 1.f, 1.f));
	}
}

// A collection that belongs to no content manager has nowhere to register its
// rectangles and reads nothing.
TEST(AtlasTextureCollectionWithoutAManagerTest, ReadsNothing)
{
	const std::string xml = "<AtlasTextureCollection><a f=\"sheet.png\"/><t n=\"x\" r=\"0,0,4,4\"/></AtlasTextureCollection>";
	// The buffer is not deleted here: the last argument of CMemoryFile hands it over to the file.
	// It must come from new[] and not be a pointer into xml.
	auto* bytes = new char[xml.size()];
	std::copy(xml.begin(), xml.end(), bytes);
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(
		new io::CMemoryFile(bytes, static_cast<long>(xml.size()), "ui.atxc", true));
	auto reader = CSmartPointer<io::IXMLReader>::adopt(io::createXMLReader(file.get()));
	ASSERT_TRUE(reader);
	// The null manager in the id is the point of the test. The reader was asserted to be valid, so
	// the failed load below is not due to the XML.
	auto collection = CSmartPointer<AtlasTextureCollection>::adopt(new AtlasTextureCollection(ContentId(nullptr, "ui.atxc")));
	EXPECT_FALSE(collection->load(reader.get()));
	EXPECT_TRUE(collection->getAtlasTextures().empty());
}

TEST_F(AtlasTextureCollectionTest, SaveWritesWhatLoadReads)
{
	const std::string path = test::writeUiAtlas(Bed.Folder.path());
	auto collection = loadCollection(path);
	ASSERT_TRUE(collection);
	ASSERT_TRUE(Bed.Content->saveContent(ECT_ATLAS_TEXTURE_COLLECTION, collection.get(), Bed.path("saved.atxc")));

	// a second manager, whose cache has none of the names yet
	auto other = CSmartPointer<CContentManager>::adopt(Bed.Application->createContentManager());
	CContent* content = other->getContent(ECT_ATLAS_TEXTURE_COLLECTION, Bed.path("saved.atxc"), false);
	auto again = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(content));
	ASSERT_TRUE(again);
	// The image lists are compared first because the rectangles refer to their image by its index
	// in that list.
	ASSERT_EQ(again->getImageFiles(), collection->getImageFiles());
	// A difference in size has to end the test here, as the loop indexes both lists with the same
	// i.
	ASSERT_EQ(again->getAtlasTextures().size(), collection->getAtlasTextures().size());
	for (size_t i = 0; i < again->getAtlasTextures().size(); ++i) {
		const AtlasTexture* before = collection->getAtlasTextures()[i].get();
		const AtlasTexture* after = again->getAtlasTextures()[i].get();
		SCOPED_TRACE(before->getContentId().getName());
		EXPECT_EQ(after->getContentId().getName(), before->getContentId().getName());
		EXPECT_EQ(after->getUVRect(), before->getUVRect());
		EXPECT_EQ(after->getOffset(), before->getOffset());
		EXPECT_EQ(after->getMargin(), before->getMargin());
	}
	// The test's own reference goes first, then those in the cache of the second manager, while
	// the bed that made the manager still stands.
	again = nullptr;
	other->releaseAllContent();

	// content of another class is no collection to save
	EXPECT_FALSE(Bed.Content->saveContent(
		ECT_ATLAS_TEXTURE_COLLECTION, collection->getAtlasTextures()[0].get(), Bed.path("wrong.atxc")));
	// The refused save must not leave an empty file behind either.
	EXPECT_FALSE(std::ifstream(Bed.path("wrong.atxc")).good());
}

TEST_F(AtlasTextureCollectionTest, FileWithoutTheRootGivesNothing)
{
	ASSERT_TRUE(test::writeSheetImage(Bed.path("sheet.png"), 8, 8, {}));
	// The entries are the same as in a proper collection, so the name of the root element alone
	// decides that nothing is read or registered.
	Bed.Folder.writeFile("other.atxc", "<Something>\n<a f=\"sheet.png\"/>\n<t n=\"x\" r=\"0,0,4,4\"/>\n</Something>\n");
	EXPECT_FALSE(loadCollection(Bed.path("other.atxc")));
	EXPECT_TRUE(Log.contains("Not an atlas texture collection"));
	EXPECT_FALSE(Log.contains("Loaded atlas texture collection"));
	EXPECT_FALSE(atlasTexture("x"));
}

TEST_F(AtlasTextureCollectionTest, CollectionImagesStayInsideTheContentFolders)
{
	// The path climbs out of the temporary folder. The collection itself still loads, but its
	// image is refused, and the rectangle that needs the image is left out.
	Bed.Folder.writeFile("sub/escape.atxc",
		"<AtlasTextureCollection><a f=\"../../../../../../../../../../etc/passwd\"/><t n=\"escape\" r=\"0,0,1,1\"/>"
		"</AtlasTextureCollection>");
	auto collection = loadCollection(Bed.path("sub/escape.atxc"));
	ASSERT_TRUE(collection);
	EXPECT_TRUE(collection->getAtlasTextures().empty());
	EXPECT_TRUE(logHas("it leaves the content folders"));
}

TEST_F(AtlasTextureCollectionTest, WholeImageCoversItAllAndSharesTheTexture)
{
	auto image = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(12, 6));
	ASSERT_TRUE(test::writeImageFile(image.get(), Bed.path("whole.png")));
	// The texture is loaded and held before the atlas texture is requested, so that the comparison
	// below can tell reuse of the cached content from a second load.
	auto texture = CSmartPointer<CContent>::adopt(Bed.Content->getContent(ECT_TEXTURE, Bed.path("whole.png"), false));
	ASSERT_TRUE(texture);

	auto whole = atlasTexture(Bed.path("whole.png"));
	ASSERT_TRUE(whole);
	EXPECT_TRUE(Log.contains("Loaded atlas texture"));
	EXPECT_EQ(whole->getTextureContent(), texture.get()) << "the cached texture content";
	EXPECT_EQ(whole->getUVRect(), irr::core::rectf(0.f, 0.f, 1.f, 1.f));
	EXPECT_EQ(whole->getPictureSize(), irr::core::vector2df(12.f, 6.f)) << "the null driver's textures are 0 x 0";
	// The prefix keeps the folder, because the name of a whole image is its full path and only the
	// extension is split off.
	EXPECT_EQ(whole->getNamePrefix(), Bed.path("whole"));
	EXPECT_EQ(whole->getNameSuffix(), ".png");
	EXPECT_EQ(atlasTexture(Bed.path("whole.png")).get(), whole.get()) << "shared";
	EXPECT_FALSE(atlasTexture(Bed.path("none.png")));
	// An existing file that is no image has to end like a missing one, with null and not with a
	// texture that has no picture.
	Bed.Folder.writeFile("text.png", "not a picture");
	EXPECT_FALSE(atlasTexture(Bed.path("text.png")));
}

// Textures of an image of the size the file names ("4 0"), or of no image.
class CEmptyTextureProcessor : public IContentProcessor
{
public:
	ContentTypeCode getTypeCode() const override { return ECT_TEXTURE; }
	CContent* load(CContentManager*, irr::io::IReadFile* file, const ContentId& id) override
	{
		// The file's text is the test's way to choose the size of the image, so the whole file is
		// read first; the string stays zero-terminated for sscanf.
		std::string text(static_cast<size_t>(file->getSize()), '\0');
		file->read(text.data(), static_cast<irr::u32>(text.size()));
		irr::u32 width = 0, height = 0;
		// Both numbers are required. "no pixels" yields none and gives a content without an image,
		// while "4 0" yields two and gives an image 4 wide and 0 high.
		if (std::sscanf(text.c_str(), "%u %u", &width, &height) != 2)
			return new TextureContent(id, file->getFileName().c_str(), nullptr, nullptr, nullptr);
		// The smart pointer lets go of the image on return, so the content has to hold a reference
		// of its own.
		auto image = CSmartPointer<irr::video::IImage>::adopt(getImageRegistry()->getImageFactory()->createImage(
			irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(width, height)));
		return new TextureContent(id, file->getFileName().c_str(), nullptr, nullptr, image.get());
	}
	bool save(CContentManager*, CContent*, irr::io::IWriteFile*, int32_t) override { return false; }
	void handleAll(CEvent*, ContentMap&) override {}
};

// An image without pixels in either direction makes no atlas texture, alone or
// in a collection.
TEST(AtlasTextureOfAnEmptyImageTest, IsNotMade)
{
	test::CScopedLogCapture log;
	auto files = CSmartPointer<test::CMemoryFileSystem>::adopt(new test::CMemoryFileSystem());
	auto processors = CSmartPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager());
	// The order of work needs all three: the collection and the whole-image texture both ask the
	// manager for the texture content. Each processor is dropped after it is added, as the manager
	// of processors keeps its own reference.
	for (IContentProcessor* processor : std::initializer_list<IContentProcessor*>{new CEmptyTextureProcessor(),
			 new CAtlasTextureProcessor(nullptr), new CAtlasTextureCollectionProcessor(files.get())}) {
		processors->addProcessor(processor);
		processor->drop();
	}
	auto manager = CSmartPointer<CContentManager>::adopt(new CContentManager(nullptr, files.get(), processors.get()));

	// The first row has no image at all, the next two have one side of 0, and the last is the
	// smallest image that works.
	const struct
	{
		const char* Image;
		const char* Size;
		bool Made;
	} cases[] = {
		{"empty.png", "no pixels", false},
		{"flat.png", "4 0", false},
		{"thin.png", "0 4", false},
		{"dot.png", "1 1", true},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Image);
		// The checks below search the whole capture, so lines left from the previous row would be
		// found again.
		log.sink().Lines.clear();
		files->Files[c.Image] = c.Size;
		// The rectangle has no index attribute and still finds the image, as the last row shows,
		// so a missing index counts as 0. It is also larger than that 1 by 1 image, which does not
		// stop it from being made.
		files->Files["ui.atxc"] = std::string("<AtlasTextureCollection><a f=\"") + c.Image +
			"\"/><t n=\"x\" r=\"0,0,4,4\"/></AtlasTextureCollection>";
		EXPECT_EQ(bool(CSmartPointer<AtlasTexture>::adopt(manager->loadAtlasTexture(c.Image, false))), c.Made);
		EXPECT_EQ(log.contains("Loaded atlas texture"), c.Made);
		CContent* content = manager->getContent(ECT_ATLAS_TEXTURE_COLLECTION, "ui.atxc", false);
		auto collection = CSmartPointer<AtlasTextureCollection>::adopt(dynamic_cast<AtlasTextureCollection*>(content));
		ASSERT_TRUE(collection);
		EXPECT_EQ(collection->getAtlasTextures().size(), c.Made ? 1u : 0u);
		// The collection has to give the empty image as its reason, not just come out without
		// textures.
		EXPECT_EQ(log.contains(std::string("Atlas texture skipped: the image ") + c.Image + " is empty"), !c.Made);
		collection = nullptr;
		// Each row reuses the name ui.atxc. Without this the manager would answer with the cached
		// collection of the previous image. The test's own reference is released just before.
		manager->releaseAllContent();
	}
}

} // namespace
} // namespace korvix
