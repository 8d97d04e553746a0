/*
 * Runs the atlas tool as a separate program on generated PNG files and checks what it writes. A
 * test saves patterned pictures into a temporary folder, writes a description naming them, runs
 * the tool, then reads the atlas XML and the sheets back. Rectangles from the XML are compared
 * pixel by pixel with the source pictures, so both the layout and the listed offsets are held to
 * account.
 */
#include "tests/support/CTemporaryFolder.h"
#include "tests/tools/content/ContentToolRun.h"

#include "engine/core/TextConversion.h"
#include "tools/content/common/Picture.h"

#include <gtest/gtest.h>

namespace korvix::test {
namespace {

using contenttools::Picture;

// A picture with a transparent border of the given widths around a pattern
// that differs at every pixel, so a misplaced copy shows.
Picture patterned(int width, int height, int left, int top, int right, int bottom, uint32_t seed)
{
	// Direct pixel writes sit between flush() and markDirty(); keep that order when changing the
	// loop.
	Picture picture(width, height);
	picture.flush();
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			const bool inside = x >= left && y >= top && x < width - right && y < height - bottom;
			// Steps of 7 across and 13 down make neighbouring pixels differ. With seed 1, pixel
			// (1, 2) gives 7 + 26 + 1 = 34, so red is 34, green 221 and blue 1. The seed fills the
			// blue byte unmasked, so it must stay below 256.
			const uint32_t value = (uint32_t(x) * 7 + uint32_t(y) * 13 + seed) & 0xff;
			// opaque, so the premultiplied value is the colour itself
			picture.setPixel(x, y, inside ? 0xff000000u | value << 16 | (255 - value) << 8 | seed : 0);
		}
	}
	picture.markDirty();
	return picture;
}

// One source picture: its full size, the widths of its transparent borders, and whether the
// description asks for trimming.
struct SPicture
{
	const char* Name;
	int Width, Height, Left, Top, Right, Bottom;
	bool Trim;
};

// Each packed rectangle holds its picture (trimmed into b and a when asked),
// ringed by copies of its edge pixels, and no two rectangles overlap.
TEST(AtlasTool, PackedRectanglesHoldTheirPictures)
{
	const SPicture pictures[] = {
		{"demo/sprite.png", 40, 30, 5, 3, 7, 2, true},
		{"demo/panel.png", 40, 30, 5, 3, 7, 2, false},
		{"demo/full.png", 17, 9, 0, 0, 0, 0, true},
		{"demo/walk0001.png", 24, 36, 8, 0, 0, 4, true},
		{"demo/empty.png", 6, 6, 3, 3, 3, 3, true},
		{"demo/wide.png", 900, 20, 0, 0, 0, 0, false},
	};
	CTemporaryFolder root;
	std::string description = "atlas demo/Atlas.xml\n";
	std::map<std::wstring, const SPicture*> byName;
	uint32_t seed = 1;
	for (const SPicture& p : pictures) {
		ASSERT_TRUE(patterned(p.Width, p.Height, p.Left, p.Top, p.Right, p.Bottom, seed++).save(root / p.Name));
		description += std::string("picture ") + p.Name + " file=\"" + (root / p.Name) + "\" trim=" + (p.Trim ? "yes" : "no") + "\n";
		// Points into the pictures array, which outlives the map; entries are looked up by name,
		// so their order in the XML does not matter.
		byName[fromUtf8(p.Name)] = &p;
	}
	root.writeFile("atlases.txt", description);
	const SToolRun run = runContentTool(ATLAS_TOOL_PROGRAM, {root / "atlases.txt", root / "out"});
	ASSERT_EQ(run.Status, 0) << run.Output;

	const auto sheets = readXmlElements(root / "out/demo/Atlas.xml", L"a");
	ASSERT_EQ(sheets.size(), 1u);
	// The sheet's file name is relative to the folder of the atlas XML.
	Picture sheet = Picture::load(root / ("out/demo/" + toUtf8(sheets[0].at(L"f"))));
	ASSERT_FALSE(sheet.empty());
	EXPECT_LE(sheet.width(), 2048);
	EXPECT_LE(sheet.height(), 2048);
	sheet.flush();

	const auto entries = readXmlElements(root / "out/demo/Atlas.xml", L"t");
	ASSERT_EQ(entries.size(), std::size(pictures));
	std::vector<std::vector<int>> rectangles;
	for (const auto& entry : entries) {
		const SPicture& p = *byName.at(entry.at(L"n"));
		SCOPED_TRACE(p.Name);
		const std::vector<int> r = readIntegers(entry.at(L"r")), b = readIntegers(entry.at(L"b")),
			a = readIntegers(entry.at(L"a"));
		ASSERT_EQ(r.size(), 4u);
		EXPECT_EQ(entry.at(L"i"), L"0");
		// an empty picture keeps its frame: nothing is left to trim it to
		const bool trimmed = p.Trim && p.Width > p.Left + p.Right;
		// For sprite.png, 40x30 with borders 5, 3, 7, 2, the kept part is 28x25, b is {5, 3} and a
		// is {7, 2}; adding them up gives 40x30 again. panel.png has the same borders but no
		// trimming, so it keeps 40x30 and zero offsets.
		const int keepLeft = trimmed ? p.Left : 0, keepTop = trimmed ? p.Top : 0;
		const int width = trimmed ? p.Width - p.Left - p.Right : p.Width;
		const int height = trimmed ? p.Height - p.Top - p.Bottom : p.Height;
		// The right and bottom values of r are exclusive, so a plain difference gives the size.
		EXPECT_EQ(r[2] - r[0], width);
		EXPECT_EQ(r[3] - r[1], height);
		EXPECT_EQ(b, (std::vector<int>{keepLeft, keepTop}));
		EXPECT_EQ(b[0] + width + a[0], p.Width);
		EXPECT_EQ(b[1] + height + a[1], p.Height);
		const Picture source = Picture::load(root / p.Name);
		source.flush();
		// Starts two pixels outside the rectangle and ends two beyond it. Clamping maps that ring
		// to the nearest edge pixel: for a kept width of 28, x = -2 reads column 0 and x = 29
		// reads column 27, both shifted by keepLeft in the source.
		for (int y = -2; y < height + 2; ++y) {
			for (int x = -2; x < width + 2; ++x) {
				const int sx = keepLeft + std::clamp(x, 0, width - 1), sy = keepTop + std::clamp(y, 0, height - 1);
				ASSERT_EQ(sheet.pixel(r[0] + x, r[1] + y), source.pixel(sx, sy)) << x << "," << y;
			}
		}
		for (const std::vector<int>& other : rectangles) {
			// Both rectangles grow by their two pixels of padding, so along one axis at least four
			// pixels must lie between them: if one ends at 100, the next may start at 104 but not
			// at 103.
			const bool apart = r[2] + 2 <= other[0] - 2 || other[2] + 2 <= r[0] - 2 || r[3] + 2 <= other[1] - 2 ||
				other[3] + 2 <= r[1] - 2;
			EXPECT_TRUE(apart) << "overlaps another rectangle with its padding";
		}
		rectangles.push_back(r);
	}
}

// A picture to copy lands in the output under its name, as it was.
TEST(AtlasTool, CopiesPicturesOfTheirOwn)
{
	CTemporaryFolder root;
	ASSERT_TRUE(patterned(30, 20, 2, 2, 2, 2, 9).save(root / "logo.png"));
	root.writeFile("atlases.txt", "copy logos/Studio.png file=\"" + (root / "logo.png") + "\"\n");
	const SToolRun run = runContentTool(ATLAS_TOOL_PROGRAM, {root / "atlases.txt", root / "out"});
	ASSERT_EQ(run.Status, 0) << run.Output;
	const std::string copied = readWholeFile(root / "out/logos/Studio.png");
	// Two empty strings would also compare equal, so the copy must first be shown to have content.
	EXPECT_FALSE(copied.empty());
	EXPECT_EQ(copied, readWholeFile(root / "logo.png"));
}

// Pictures that one sheet of 2048 cannot take go on to further sheets.
TEST(AtlasTool, FullSheetsSpillOver)
{
	CTemporaryFolder root;
	std::string description = "atlas big/Big.xml\n";
	// With two pixels of padding on both sides a picture takes 1004 pixels. Two fit along 2048
	// (2008) but three do not (3012), so a sheet holds four and the fifth needs a second sheet.
	for (int i = 0; i < 5; ++i) {
		const std::string name = "big/p" + std::to_string(i) + ".png";
		ASSERT_TRUE(patterned(1000, 1000, 0, 0, 0, 0, uint32_t(i)).save(root / name));
		description += "picture " + name + " file=" + (root / name) + "\n";
	}
	root.writeFile("atlases.txt", description);
	const SToolRun run = runContentTool(ATLAS_TOOL_PROGRAM, {root / "atlases.txt", root / "out"});
	ASSERT_EQ(run.Status, 0) << run.Output;
	const auto sheets = readXmlElements(root / "out/big/Big.xml", L"a");
	ASSERT_EQ(sheets.size(), 2u);
	// Counts entries by their sheet index; the expected 4 and 1 also show that the first sheet is
	// filled before another is opened.
	std::map<std::wstring, int> perSheet;
	for (const auto& entry : readXmlElements(root / "out/big/Big.xml", L"t"))
		++perSheet[entry.at(L"i")];
	EXPECT_EQ(perSheet[L"0"], 4);
	EXPECT_EQ(perSheet[L"1"], 1);
	for (const auto& sheet : sheets) {
		const Picture picture = Picture::load(root / ("out/big/" + toUtf8(sheet.at(L"f"))));
		EXPECT_LE(picture.width(), 2048);
		EXPECT_LE(picture.height(), 2048);
	}
}

} // namespace
} // namespace korvix::test
