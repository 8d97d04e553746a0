/*
 * Builds a small font with the font tool and compares it with what FreeType renders from the same
 * face at the same size. The font file supplies rectangles, offsets and kerning, the PNG sheet
 * supplies the pixels, and a direct FreeType face supplies the expected values. Characters
 * collected while checking the glyphs are reused afterwards to work out which kerning pairs must
 * be listed.
 */
#include "tests/support/CTemporaryFolder.h"
#include "tests/tools/content/ContentToolRun.h"

#include "engine/core/TextConversion.h"
#include "tools/content/common/Picture.h"

#include <cmath>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace korvix::test {
namespace {

// FreeType gives these metrics in 64ths of a pixel. Halves round away from zero: 96 is 1.5 pixels
// and becomes 2, and -96 becomes -2.
int wholePixels(long value) { return static_cast<int>(std::lround(value / 64.0)); }

// FreeType itself, to hold the font file against.
class CFace
{
public:
	CFace(const std::string& file, int size)
	{
		FT_Init_FreeType(&Library);
		FT_New_Face(Library, file.c_str(), 0, &Face);
		// A width of 0 tells FreeType to use the height for both directions.
		FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(size));
	}
	~CFace()
	{
		// The face belongs to the library, so it goes first.
		FT_Done_Face(Face);
		FT_Done_FreeType(Library);
	}
	FT_Face Face = nullptr;

private:
	FT_Library Library = nullptr;
};

// Every glyph of the written font has FreeType's size, advance and coverage,
// and every kerning pair FreeType's amount.
TEST(FontTool, GlyphsMatchFreeType)
{
	CTemporaryFolder root;
	root.writeFile("fonts.txt", "# the body font\n\nfont fonts/Body14.kfnt face=DejaVuSans.ttf size=14\n");
	// a character beyond Latin-1 that a dictionary uses joins the sheet
	root.writeFile("text/strings/Dictionary.xml", "\xEF\xBB\xBF<Dictionary><s n=\"K\">\xC5\x91 \xE2\x82\xAC</s></Dictionary>");
	// The third argument is the folder searched for dictionaries, here the one with the two extra
	// characters.
	const SToolRun run = runContentTool(FONT_TOOL_PROGRAM, {root / "fonts.txt", DEJAVU_FOLDER, root / "text", root / "out"});
	ASSERT_EQ(run.Status, 0) << run.Output;

	const auto textures = readXmlElements(root / "out/fonts/Body14.kfnt", L"Texture");
	ASSERT_EQ(textures.size(), 1u);
	EXPECT_EQ(textures[0].at(L"Filename"), L"Body14.png");
	const auto sizes = readXmlElements(root / "out/fonts/Body14.kfnt", L"float");
	ASSERT_EQ(sizes.size(), 1u);
	EXPECT_EQ(sizes[0].at(L"Name"), L"OriginalSize");
	EXPECT_EQ(sizes[0].at(L"Value"), L"14");

	contenttools::Picture sheet = contenttools::Picture::load(root / "out/fonts/Body14.png");
	ASSERT_FALSE(sheet.empty());
	sheet.flush();
	CFace face(std::string(DEJAVU_FOLDER) + "/DejaVuSans.ttf", 14);
	const int lineHeight = wholePixels(face.Face->size->metrics.height);
	const int ascender = wholePixels(face.Face->size->metrics.ascender);

	// Counts how often a character is listed; its keys later serve as the character set for
	// kerning.
	std::map<wchar_t, int> seen;
	for (const auto& glyph : readXmlElements(root / "out/fonts/Body14.kfnt", L"c")) {
		const std::wstring character = glyph.at(L"c");
		ASSERT_EQ(character.size(), 1u);
		const wchar_t code = character[0];
		++seen[code];
		const std::vector<int> r = readIntegers(glyph.at(L"r")), b = readIntegers(glyph.at(L"b")),
			a = readIntegers(glyph.at(L"a"));
		ASSERT_EQ(r.size(), 4u);
		ASSERT_EQ(b.size(), 2u);
		ASSERT_EQ(a.size(), 2u);
		EXPECT_EQ(glyph.at(L"i"), L"0");
		// Loading overwrites the face's single glyph slot, so the slot's values hold just for this
		// pass of the loop.
		ASSERT_EQ(FT_Load_Char(face.Face, FT_ULong(code), FT_LOAD_RENDER), 0);
		const FT_GlyphSlot slot = face.Face->glyph;
		const int width = r[2] - r[0], height = r[3] - r[1];
		SCOPED_TRACE(toUtf8(character));
		EXPECT_EQ(width, int(slot->bitmap.width));
		EXPECT_EQ(height, int(slot->bitmap.rows));
		// the frame of every glyph is its advance by the line height
		EXPECT_EQ(b[0] + width + a[0], wholePixels(slot->advance.x));
		EXPECT_EQ(b[1] + height + a[1], lineHeight);
		// A glyph without pixels, such as the space, still has its frame checked above, but has no
		// bitmap to compare.
		if (width == 0)
			continue;
		EXPECT_EQ(b[0], slot->bitmap_left);
		// bitmap_top counts upwards from the baseline while b counts down from the top of the
		// line: an ascender of 13 and a bitmap_top of 10 leave 3 rows above the glyph.
		EXPECT_EQ(b[1], ascender - slot->bitmap_top);
		// Goes one pixel beyond the glyph on all sides, to catch a neighbour that touches it.
		for (int y = -1; y <= height; ++y) {
			for (int x = -1; x <= width; ++x) {
				const uint32_t pixel = sheet.pixel(r[0] + x, r[1] + y);
				const bool inside = x >= 0 && y >= 0 && x < width && y < height;
				// white at the coverage inside; transparent in the gap around it
				const uint32_t coverage = inside ? slot->bitmap.buffer[y * slot->bitmap.pitch + x] : 0;
				// Colour is premultiplied, so white at coverage 0x80 is stored as 0x80808080.
				ASSERT_EQ(pixel, coverage << 24 | coverage << 16 | coverage << 8 | coverage) << x << "," << y;
			}
		}
	}
	// The last two, U+0151 and U+20AC, are the characters written in the dictionary.
	for (wchar_t code : {L' ', L'A', L'~', L'\u00e9', L'\u00ff', L'\u0151', L'\u20ac'})
		EXPECT_EQ(seen[code], 1) << int(code);
	// U+0080 is a control character, and U+FEFF is the byte order mark that opens the dictionary.
	// count() is used because operator[] would add them to the set walked below.
	EXPECT_EQ(seen.count(L'\u0080'), 0u);
	EXPECT_EQ(seen.count(L'\ufeff'), 0u);

	ASSERT_TRUE(FT_HAS_KERNING(face.Face));
	const auto pairs = readXmlElements(root / "out/fonts/Body14.kfnt", L"k");
	size_t expectedPairs = 0;
	// Order matters in kerning, so both orders of a pair are tried, and a character with itself.
	for (const auto& first : seen) {
		for (const auto& second : seen) {
			FT_Vector delta{0, 0};
			FT_Get_Kerning(face.Face, FT_Get_Char_Index(face.Face, FT_ULong(first.first)),
				FT_Get_Char_Index(face.Face, FT_ULong(second.first)), FT_KERNING_DEFAULT, &delta);
			expectedPairs += wholePixels(delta.x) != 0;
		}
	}
	EXPECT_GT(expectedPairs, 0u);
	// Equal totals together with the amounts checked below rule out a missing pair as well as a
	// listed pair of zero.
	EXPECT_EQ(pairs.size(), expectedPairs);
	for (const auto& pair : pairs) {
		const std::wstring characters = pair.at(L"c");
		ASSERT_EQ(characters.size(), 2u);
		FT_Vector delta{0, 0};
		FT_Get_Kerning(face.Face, FT_Get_Char_Index(face.Face, FT_ULong(characters[0])),
			FT_Get_Char_Index(face.Face, FT_ULong(characters[1])), FT_KERNING_DEFAULT, &delta);
		EXPECT_EQ(readIntegers(pair.at(L"k")).at(0), wholePixels(delta.x)) << toUtf8(characters);
	}
}

} // namespace
} // namespace korvix::test
