/*
 * Feeds the shared image registry with files built in memory or read from fixtures, and checks
 * which loader or writer takes them, which pixels come out and which broken files are refused. The
 * fixture's load wraps the bytes in a named memory file, since the name's extension steers the
 * choice of loader, and returns null on refusal. Small builders make PCX and targa files around
 * hand-written run-length data, so that a single byte decides whether a picture is overrun, left
 * short or filled exactly.
 */
#include "engine/content/CImageRegistry.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/CVirtualFile.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace korvix {
namespace {

// A read file over a copy of the bytes, under the name.
CSmartPointer<irr::io::IReadFile> memoryFile(const std::string& bytes, const std::string& name)
{
	// The extra byte keeps the allocation from being zero-sized for empty input; the length passed
	// on below leaves it out. The buffer is not freed here but handed to the file along with the
	// true flag.
	auto* copy = new char[bytes.size() + 1];
	std::copy(bytes.begin(), bytes.end(), copy);
	return CSmartPointer<irr::io::IReadFile>::adopt(
		new io::CMemoryFile(copy, static_cast<long>(bytes.size()), name.c_str(), true));
}

// Builds an 8-bit PCX with one plane and two bytes per line. The header stores the largest
// coordinates rather than the size, so 1 and 1 mean 2 x 2. The runs are followed by the 0x0c
// marker and a 768-byte palette, which must not be mistaken for pixel data when the runs stop too
// soon.
std::string pcxFile(const std::string& runs)
{
	std::string header(128, '\0');
	header[0] = 0x0a;
	header[1] = 5;
	header[2] = 1;
	header[3] = 8;
	header[8] = 1;  // 2 x 2
	header[10] = 1;
	header[65] = 1;
	header[66] = 2;
	return header + runs + '\x0c' + std::string(768, '\x40');
}

// Builds a run-length coded true colour targa (type 10). Only the low bytes of the 16-bit width
// and height are set, which is enough for a size of 2.
std::string tgaRle(const std::string& packets)
{
	std::string header(18, '\0');
	header[2] = 10;
	header[12] = 2; // 2 x 2, 24 bits
	header[14] = 2;
	header[16] = 24;
	return header + packets;
}

class CImageRegistryTest : public ::testing::Test
{
protected:
	CSmartPointer<ImageContent> load(const std::string& bytes, const std::string& name)
	{
		// The name serves twice: its extension guides the registry, and it becomes the name in the
		// content id. The returned image carries a reference for the caller, hence adopt.
		auto file = memoryFile(bytes, name);
		return CSmartPointer<ImageContent>::adopt(Registry->loadImage(file.get(), ContentId(nullptr, name)));
	}

	// Borrowed, not adopted: the registry is shared by the tests and none of them may drop it.
	CImageRegistry* Registry = getImageRegistry();
	CSmartPointer<irr::video::IImage> Pattern = CSmartPointer<irr::video::IImage>::adopt(test::createPatternImage(8, 6));
};

TEST_F(CImageRegistryTest, TakesSevenLoadersAndSixWritersFromTheDriver)
{
	EXPECT_EQ(Registry->getLoaderCount(), 7u);
	EXPECT_EQ(Registry->getWriterCount(), 6u);
}

TEST_F(CImageRegistryTest, LoadsByExtensionThenByContent)
{
	struct SCase
	{
		// Format says how the bytes are really encoded, Name what the file claims to be; the two
		// differ on purpose in some rows.
		const char* Format;
		const char* Name;
		bool Lossless;
	};
	const SCase cases[] = {
		{"png", "image.png", true},
		{"png", "IMAGE.PNG", true},
		{"jpg", "photo.JPG", false},
		{"jpg", "photo.jpeg", false}, // no loader takes "jpeg": found by content
		{"png", "image.bmp", true},   // the bitmap loader refuses it first
		{"bmp", "picture.bmp", true},
		{"tga", "picture.tga", true},
		{"pcx", "picture.pcx", true},
		{"ppm", "picture.ppm", true},
		{"png", "no_extension", true},
	};
	for (const SCase& entry : cases) {
		SCOPED_TRACE(entry.Name);
		const std::string bytes = test::encodeImage(Pattern.get(), entry.Format);
		ASSERT_FALSE(bytes.empty());
		auto image = load(bytes, entry.Name);
		ASSERT_TRUE(image);
		EXPECT_EQ(image->getTypeCode(), ECT_IMAGE);
		EXPECT_EQ(image->getContentId().getName(), entry.Name);
		EXPECT_EQ(image->getImage()->getDimension(), irr::core::dimension2d<irr::u32>(8, 6));
		// JPEG alters colours slightly, so its rows are checked for size only. The other formats
		// must give back the exact colour of one pixel away from the edges.
		if (entry.Lossless) {
			const irr::video::SColor expected = test::pixelColour(5, 3);
			const irr::video::SColor got = image->getImage()->getPixel(5, 3);
			EXPECT_EQ(got.getRed(), expected.getRed());
			EXPECT_EQ(got.getGreen(), expected.getGreen());
			EXPECT_EQ(got.getBlue(), expected.getBlue());
		}
	}
}

TEST_F(CImageRegistryTest, APngNamedBmpIsRefusedByTheBitmapLoaderFirst)
{
	test::CScopedLogCapture log;
	auto image = load(test::encodeImage(Pattern.get(), "png"), "image.bmp");
	ASSERT_TRUE(image);
	ASSERT_FALSE(log.sink().Lines.empty());
	// The first log line comes from the loader chosen by the extension. The image still loads
	// because the search by content goes on after that refusal.
	EXPECT_EQ(log.sink().Lines[0].Text, "Image not decoded: no bitmap header");
	EXPECT_EQ(log.sink().Lines[0].Source, "image.bmp");
}

TEST_F(CImageRegistryTest, WritersGoByExtension)
{
	// Writes the pattern to a fresh in-memory file and, if asked, copies out what was written. The
	// seek is needed because writing leaves the position at the end, where nothing could be read
	// back.
	auto write = [&](const std::string& name, const int32_t* quality, std::string* bytes = nullptr) {
		auto file = CSmartPointer<io::CVirtualFile>::adopt(new io::CVirtualFile(name.c_str()));
		const bool written = Registry->writeImage(Pattern.get(), file.get(), quality);
		if (bytes) {
			bytes->assign(static_cast<size_t>(file->getSize()), '\0');
			file->seek(0);
			file->read(bytes->data(), static_cast<irr::u32>(bytes->size()));
		}
		return written;
	};
	std::string unset, hundred, fifty, jpeg;
	const int32_t q100 = 100, q50 = 50;
	ASSERT_TRUE(write("shot.jpg", nullptr, &unset));
	ASSERT_TRUE(write("shot.jpg", &q100, &hundred));
	ASSERT_TRUE(write("shot.jpg", &q50, &fifty));
	// A null quality means 100. The comparison with 50 proves that the quality reaches the encoder
	// at all; without it, equal outputs would say nothing.
	EXPECT_EQ(unset, hundred);
	EXPECT_NE(unset, fifty);
	// a quality outside 0..100 is taken as the nearest bound
	std::string negative, zero;
	const int32_t qNegative = -5, q0 = 0;
	ASSERT_TRUE(write("shot.jpg", &qNegative, &negative));
	ASSERT_TRUE(write("shot.jpg", &q0, &zero));
	EXPECT_EQ(negative, zero);
	ASSERT_TRUE(write("shot.jpeg", nullptr, &jpeg));
	EXPECT_EQ(jpeg, hundred);
	EXPECT_TRUE(write("shot.PNG", nullptr));
	EXPECT_TRUE(write("shot.ppm", nullptr));
	// No writer takes these two extensions, and unlike loading there is no content to fall back
	// on, so the write fails.
	EXPECT_FALSE(write("shot.wal", nullptr));
	EXPECT_FALSE(write("shot.pgm", nullptr));
	EXPECT_FALSE(Registry->writeImage(nullptr, nullptr, nullptr));
}

TEST_F(CImageRegistryTest, NullFileGivesNull) { EXPECT_EQ(Registry->loadImage(nullptr, ContentId()), nullptr); }

TEST_F(CImageRegistryTest, FilesThatWouldMisleadTheDecodersAreRefused)
{
	std::string bmp = test::encodeImage(Pattern.get(), "bmp");
	std::string wideBmp = bmp;
	// The width is a little-endian 32-bit number at offset 18, so byte 20 counts in units of
	// 0x10000: 0x10 there adds 0x100000 and gives 1048584.
	wideBmp[20] = 0x10; // width 8 + 0x100000
	std::string shortBmp = bmp.substr(0, bmp.size() - 10);
	std::string rle4Bmp = bmp;
	rle4Bmp[28] = 4; // 4 bits per pixel, run-length coded
	rle4Bmp[30] = 2;
	std::string jpg = test::encodeImage(Pattern.get(), "jpg");
	std::string hugePpm = "P6\n99999 99999\n255\n";
	std::string png = test::encodeImage(Pattern.get(), "png");
	struct SCase
	{
		std::string Bytes;
		const char* Name;
		const char* Reason;
	};
	// In a targa packet the low seven bits plus one give the run: 0x84 is 5 pixels, one more than
	// a 2 x 2 picture holds, and 0x81 is 2, which leaves two missing. In a PCX the low six bits
	// are the run itself, so 0xc5 is 5 and 0xc2 is 2. Cutting two bytes off the JPEG removes its
	// end marker.
	const SCase cases[] = {
		{wideBmp, "wide.bmp", "image size out of range"},
		{shortBmp, "short.bmp", "pixel data outside the file"},
		{rle4Bmp, "rle4.bmp", "unsupported compression"},
		{jpg.substr(0, 40), "cut.jpg", "jpeg segment passes the end of the file"},
		{jpg.substr(0, jpg.size() - 2), "open.jpg", "jpeg data ends early"},
		{"P4\n8 2\n\x55\xaa", "bits.pbm", "unsupported netpbm bitmap"},
		{tgaRle("\x84\x01\x02\x03"), "run.tga", "run passes the picture"},
		{tgaRle("\x81\x01\x02\x03"), "early.tga", "run-length data ends early"},
		{pcxFile("\xc5\x07"), "run.pcx", "run passes the picture"},
		{pcxFile("\xc2\x07"), "early.pcx", "run-length data ends early"},
		{hugePpm, "huge.ppm", "image size out of range"},
		{png.substr(0, 12), "cut.png", "no png header"},
		{"\xff\xd8\xff\xd9", "frameless.jpg", "no jpeg frame"},
	};
	for (const SCase& entry : cases) {
		SCOPED_TRACE(entry.Name);
		// A new capture for each case, so that a reason logged for an earlier file can't satisfy
		// the check.
		test::CScopedLogCapture log;
		EXPECT_FALSE(load(entry.Bytes, entry.Name));
		EXPECT_TRUE(log.contains(std::string("Image not decoded: ") + entry.Reason));
	}
	// the same shapes within bounds load
	EXPECT_TRUE(load(tgaRle(std::string("\x83\x01\x02\x03", 4)), "run.tga"));
	EXPECT_TRUE(load(pcxFile("\xc4\x07"), "run.pcx"));
	EXPECT_FALSE(load("not an image at all", "text.dat"));
}

// The fixtures hold one 4 x 3 picture, written by ImageMagick from a plain
// netpbm text ("convert src.ppm [-orient TopLeft] [-compress RLE|none]
// [-alpha on] pic.xxx"): top row red, green, blue, yellow. ImageMagick writes
// a targa's rows in the order it holds them whatever the origin it flags, so
// the bottom-left ones were written from the picture turned over ("-flip"),
// which stores the bottom row first as the format means.
TEST_F(CImageRegistryTest, EveryFormatGivesTheSamePixelsRowByRow)
{
	const uint32_t rows[3][4] = {
		{0xff0000, 0x00ff00, 0x0000ff, 0xffff00},
		{0x00ffff, 0xff00ff, 0x804020, 0x102040},
		{0xc86432, 0x0a141e, 0x5ab42d, 0xffffff},
	};
	const char* files[] = {"pic.png", "pic.bmp", "pic.ppm", "pic_ascii.ppm", "pic_bl.tga", "pic_tl.tga", "pic_bl_rle.tga",
		"pic_tl_rle.tga", "pic_bl_rle32.tga", "pic_tl32.tga"};
	for (const char* name : files) {
		SCOPED_TRACE(name);
		std::ifstream in(std::string(TEST_FIXTURES_FOLDER "/images/") + name, std::ios::binary);
		const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// The stream is not checked after opening, so a missing fixture shows up here as empty
		// bytes.
		ASSERT_FALSE(bytes.empty());
		auto image = load(bytes, name);
		ASSERT_TRUE(image);
		ASSERT_EQ(image->getImage()->getDimension(), irr::core::dimension2d<irr::u32>(4, 3));
		for (irr::u32 y = 0; y < 3; ++y) {
			for (irr::u32 x = 0; x < 4; ++x)
				EXPECT_EQ(image->getImage()->getPixel(x, y).color & 0xffffffu, rows[y][x]) << x << "," << y;
		}
	}
}

// A targa flagged bottom-left stores its bottom row first, whatever the number
// of rows; flagged top-left, its top row.
TEST_F(CImageRegistryTest, TargaRowsFollowTheOriginFlag)
{
	for (const bool topLeft : {false, true}) {
		for (int height = 1; height <= 4; ++height) {
			SCOPED_TRACE(testing::Message() << (topLeft ? "top left, " : "bottom left, ") << height << " rows");
			std::string tga(18, '\0');
			tga[2] = 2; // uncompressed true colour, 1 x height, 24 bits
			tga[12] = 1;
			tga[14] = static_cast<char>(height);
			tga[16] = 24;
			// Bit 0x20 of the descriptor byte marks the first stored row as the top one.
			tga[17] = topLeft ? 0x20 : 0;
			// stored row r holds the blue value r + 1
			for (int r = 0; r < height; ++r)
				tga += std::string{static_cast<char>(r + 1), 0, 0};
			auto image = load(tga, "column.tga");
			ASSERT_TRUE(image);
			for (int y = 0; y < height; ++y) {
				// With 3 rows stored bottom first, picture row 0 is stored row 2 and must be blue
				// 3; stored top first, it is stored row 0 with blue 1.
				const int stored = topLeft ? y : height - 1 - y;
				EXPECT_EQ(image->getImage()->getPixel(0, static_cast<irr::u32>(y)).getBlue(),
					static_cast<irr::u32>(stored + 1))
					<< "row " << y;
			}
		}
	}
}

TEST_F(CImageRegistryTest, ImagesAreMadeAndConvertedAsContent)
{
	auto converted = CSmartPointer<ImageContent>::adopt(
		ImageContent::createConverted(ContentId(nullptr, "copy"), irr::video::ECF_R8G8B8, Pattern.get()));
	ASSERT_TRUE(converted);
	EXPECT_EQ(converted->getImage()->getColorFormat(), irr::video::ECF_R8G8B8);
	EXPECT_EQ(converted->getImage()->getPixel(1, 2).getGreen(), test::pixelColour(1, 2).getGreen());
	// A side of zero and a side one past the limit both give null instead of an image.
	EXPECT_FALSE(ImageContent::create(ContentId(), irr::video::ECF_A8R8G8B8, {0, 4}));
	EXPECT_FALSE(ImageContent::create(ContentId(), irr::video::ECF_A8R8G8B8, {MaxImageSide + 1, 1}));
}

} // namespace
} // namespace korvix
