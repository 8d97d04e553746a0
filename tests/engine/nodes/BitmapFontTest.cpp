/*
 * Checks bitmap fonts in two ways: measuring and properties on a font assembled in memory, and
 * loading from .kfnt XML files through the content manager. The in-memory font takes its glyphs
 * from the shared box fixture, so the widths expected here follow from that fixture's numbers. The
 * file tests write small documents into the test bed's folder, load them by path and look at
 * glyphs, kerning pairs and textures. A log capture runs beside them, because a refused file shows
 * itself by a null font and an error line.
 */
#include "engine/content/CContentManager.h"
#include "engine/nodes/BitmapFont.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/PropertyData.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/FontFixtures.h"

#include <gtest/gtest.h>

namespace korvix {
namespace {

// The fixture font's glyphs and kerning, built without a file.
CSmartPointer<BitmapFont> makeBoxFont()
{
	// The default glyph and the line height are worked out from the glyphs present, so both calls
	// have to follow the loop that adds them.
	auto font = CSmartPointer<BitmapFont>::adopt(new BitmapFont(ContentId()));
	for (const test::SBoxGlyph& box : test::boxFont().Glyphs) {
		Glyph glyph;
		glyph.Left = static_cast<float>(box.Left);
		glyph.Top = static_cast<float>(box.Top);
		glyph.Right = static_cast<float>(box.Right);
		glyph.Bottom = static_cast<float>(box.Bottom);
		glyph.Width = glyph.Right - glyph.Left;
		glyph.Height = glyph.Bottom - glyph.Top;
		glyph.Offset = irr::core::vector2df(box.OffsetX, box.OffsetY);
		glyph.After = irr::core::vector2df(box.AfterX, box.AfterY);
		font->addGlyph(box.Character, glyph);
	}
	font->setKerning(L'A', L'B', -1);
	font->chooseDefaultGlyph();
	font->updateLineHeight();
	return font;
}

TEST(BaseFontTest, MeasuresTextsLineByLine)
{
	auto font = makeBoxFont();
	ASSERT_FLOAT_EQ(font->getLineHeight(), 12.f);
	// A advances 10 and B 8, and the pair AB is kerned by -1, so "AB" is 10 + 8 - 1 = 17 wide
	// while "BA" stays at 18. The width is that of the widest line. Each break adds a line of 12
	// even with no text after it, so two breaks alone measure 36. With an extra spacing of 2 and
	// 3, "A\nBW" is 12 + 3 + 12 = 27 high.
	const struct
	{
		const wchar_t* Text;
		irr::core::vector2df Extra;
		irr::core::vector2df Expected;
	} cases[] = {
		{L"", {0, 0}, {0, 12}},
		{L"A", {0, 0}, {10, 12}},
		{L"AB", {0, 0}, {17, 12}},
		{L"BA", {0, 0}, {18, 12}},
		{L"A\r\nB", {0, 0}, {10, 24}},
		{L"A\rB", {0, 0}, {10, 24}},
		{L"A\nB", {0, 0}, {10, 24}},
		{L"AB\n", {0, 0}, {17, 24}},
		{L"\n\n", {0, 0}, {0, 36}},
		// no glyph: the space's
		{L"Z", {0, 0}, {4, 12}},
		// the spacing comes after every character but the last of a line
		{L"AB", {2, 3}, {19, 12}},
		{L"A\nBW", {2, 3}, {22, 27}},
		{L"A", {2, 0}, {10, 12}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::PrintToString(std::wstring(c.Text)));
		EXPECT_EQ(font->getTextDimension(c.Text, c.Extra), c.Expected);
	}
	font->setGlobalKerning(irr::core::vector2df(1.f, 1.f));
	// Global kerning and the extra spacing add up: the first line is 10 + 8 - 1 + 1 + 1 = 19 wide,
	// and the height is 12 + 1 + 12 = 25.
	EXPECT_EQ(font->getTextDimension(L"AB\nB", irr::core::vector2df(1.f, 0.f)), irr::core::vector2df(19.f, 25.f));
	// the kerning with the next character counts even when that is a break
	auto breaking = makeBoxFont();
	breaking->setKerning(L'B', L'\n', 5);
	// B advances 8 and its pair with the break adds 5, which gives 13, wider than the second
	// line's 10.
	EXPECT_EQ(breaking->getTextDimension(L"B\nA", irr::core::vector2df()), irr::core::vector2df(13.f, 24.f));
	// a text ends at its first zero
	EXPECT_EQ(font->getTextDimension(std::wstring(L"A\0B", 3), irr::core::vector2df()), irr::core::vector2df(10.f, 12.f));
}

TEST(BaseFontTest, CharDimensionAddsTheRoomAroundTheGlyphUnlessGlyphOnly)
{
	auto font = makeBoxFont();
	font->setGlobalKerning(irr::core::vector2df(3.f, 0.f));
	EXPECT_EQ(font->getCharDimension(L'A', true), irr::core::vector2df(8.f, 10.f));
	// The glyph itself is 8 wide, the room around it brings that to 10 and the global kerning adds
	// 3. The height stays that of the glyph.
	EXPECT_EQ(font->getCharDimension(L'A', false), irr::core::vector2df(13.f, 10.f));
	EXPECT_EQ(font->getCharDimension(L'Q', true), irr::core::vector2df(4.f, 10.f)) << "the space's glyph";
}

TEST(BaseFontTest, WithoutGlyphsNothingIsRead)
{
	auto font = CSmartPointer<BitmapFont>::adopt(new BitmapFont(ContentId()));
	font->chooseDefaultGlyph();
	// Both calls must cope with a font that has no glyphs. The line height then comes out as 0, so
	// even a text with a break has no height.
	font->updateLineHeight();
	EXPECT_EQ(font->getGlyph(L'A'), nullptr);
	EXPECT_EQ(font->getTextDimension(L"AB\nC", irr::core::vector2df()), irr::core::vector2df(0.f, 0.f));
	EXPECT_EQ(font->getCharDimension(L'A', true), irr::core::vector2df(0.f, 0.f));

	// emptied after it had glyphs, the same
	auto emptied = makeBoxFont();
	// The default glyph chosen earlier must not survive clear(), or looking up a character would
	// still return a glyph that is gone.
	emptied->clear();
	emptied->chooseDefaultGlyph();
	EXPECT_EQ(emptied->getGlyph(L'A'), nullptr);
	EXPECT_EQ(emptied->getGlyph(L' '), nullptr);
}

TEST(BaseFontTest, PropertiesAreWrittenOnlyWhenChangedAndReadByKind)
{
	test::CScopedLogCapture log;
	auto font = makeBoxFont();
	CPropertyContainer defaults;
	font->saveProperties(defaults);
	EXPECT_EQ(defaults.getCount(), 0);

	font->setGlobalKerning(irr::core::vector2df(1.f, -2.f));
	font->setOriginalSize(20.f);
	CPropertyContainer changed;
	font->saveProperties(changed);
	ASSERT_EQ(changed.getCount(), 2);
	auto loaded = makeBoxFont();
	loaded->loadProperties(changed);
	EXPECT_EQ(loaded->getGlobalKerning(), irr::core::vector2df(1.f, -2.f));
	EXPECT_FLOAT_EQ(loaded->getOriginalSize(), 20.f);
	EXPECT_TRUE(log.sink().Lines.empty());

	// Integers are the wrong kind for both properties. They read as zero and overwrite the values
	// loaded before, rather than leaving them alone.
	CPropertyContainer wrongKinds;
	wrongKinds.addInt("GlobalKerning", 4);
	wrongKinds.addInt("OriginalSize", 12);
	loaded->loadProperties(wrongKinds);
	EXPECT_EQ(loaded->getGlobalKerning(), irr::core::vector2df(0.f, 0.f));
	EXPECT_FLOAT_EQ(loaded->getOriginalSize(), 0.f);
	EXPECT_EQ(log.sink().Lines.size(), 1u) << "a size not above 0 is logged";
}

class BitmapFontFileTest : public ::testing::Test
{
protected:
	CSmartPointer<BaseFont> loadFont(const std::string& path)
	{
		// The content comes back with a reference that belongs to the caller. A font hands it on
		// to the smart pointer, and content of another type has to be dropped here or it would
		// leak.
		CContent* content = Bed.Content->getContent(ECT_FONT, path, false);
		auto* font = dynamic_cast<BaseFont*>(content);
		if (!font && content)
			content->drop();
		return CSmartPointer<BaseFont>::adopt(font);
	}
	std::string writeFont(const std::string& name, const std::string& xml)
	{
		Bed.Folder.writeFile(name, xml);
		return Bed.path(name);
	}

	// Log is declared before Bed, so it is constructed first and destroyed last, and also captures
	// what the bed logs while it is set up and torn down.
	test::CScopedLogCapture Log;
	test::CSceneBed Bed;
};

TEST_F(BitmapFontFileTest, LoadsTheFixtureFontWithItsSheet)
{
	const std::string path = test::writeBoxFont(Bed.Folder.path(), "box");
	ASSERT_FALSE(path.empty());
	auto font = loadFont(path);
	ASSERT_TRUE(font);
	EXPECT_TRUE(Log.contains("Loaded font"));
	EXPECT_FLOAT_EQ(font->getOriginalSize(), 10.f);
	EXPECT_FLOAT_EQ(font->getLineHeight(), 12.f);
	ASSERT_EQ(font->getTextures().size(), 1u);
	ASSERT_TRUE(font->getTextures()[0]);
	EXPECT_EQ(font->getTextures()[0]->getPictureSize(), irr::core::vector2df(64.f, 32.f));
	EXPECT_EQ(font->getKerning(L'A', L'B'), -1);
	// Kerning belongs to an ordered pair: AB has -1, and BA, which was never given, has 0.
	EXPECT_EQ(font->getKerning(L'B', L'A'), 0);
	EXPECT_EQ(font->getTextDimension(L"AB", irr::core::vector2df()), irr::core::vector2df(17.f, 12.f));
	EXPECT_EQ(loadFont(path).get(), font.get()) << "one shared font";
}

TEST_F(BitmapFontFileTest, FirstGlyphOfACharacterAndLastKerningPairWin)
{
	// The numbers in the attributes are separated by commas, spaces or a semicolon, and all three
	// forms have to parse. The kerning entries with three characters or one are not pairs and must
	// be passed over.
	const std::string path = writeFont("twice.kfnt",
		"<Font Type=\"Bitmap\"><Glyphs>"
		// the second A written with an end tag, which is no glyph of its own
		"<c c=\"A\" r=\"0,0,5,5\"/><c c=\"A\" r=\"0,0,9,9\"></c><c c=\"Bx\" r=\"0 0 3 4\" b=\"1\" a=\"2;7\" i=\"0\"/>"
		"<k c=\"AB\" k=\"3\"/><k c=\"AB\" k=\"-2\"/><k c=\"ABC\" k=\"9\"/><k c=\"A\" k=\"9\"/>"
		"</Glyphs></Font>");
	auto font = loadFont(path);
	ASSERT_TRUE(font);
	ASSERT_EQ(font->getGlyphs().size(), 3u) << "both glyphs of A stay in the array";
	// Lookup leads to the first A, 5 by 5, though the later 9 by 9 one is stored too. Kerning goes
	// the other way: -2 replaces the earlier 3.
	EXPECT_EQ(font->getGlyphIndex(L'A'), 0);
	EXPECT_EQ(font->getCharDimension(L'A', true), irr::core::vector2df(5.f, 5.f));
	EXPECT_EQ(font->getKerning(L'A', L'B'), -2);
	EXPECT_EQ(font->getKerning(L'A', L'\0'), 0);
	const Glyph& b = font->getGlyphs()[2];
	// A b with one number sets only X of the offset, and Y stays 0.
	EXPECT_EQ(b.Offset, irr::core::vector2df(1.f, 0.f));
	EXPECT_EQ(b.After, irr::core::vector2df(2.f, 7.f));
	EXPECT_FLOAT_EQ(font->getLineHeight(), 11.f) << "4 + 0 + 7";
	EXPECT_EQ(font->getGlyphIndex(L'Z'), 0) << "no space glyph: glyph 0";
	EXPECT_EQ(font->getTextures().size(), 0u);
}

TEST_F(BitmapFontFileTest, CharactersOutsideTheBasicPlaneKeepTheirOwnGlyph)
{
	const std::string path = writeFont("emoji.kfnt",
		"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Font Type=\"Bitmap\">"
		"<c c=\" \" r=\"0,0,2,2\"/><c c=\"\xF0\x9F\x98\x80\" r=\"0,0,7,7\"/><c c=\"\xF0\x9F\x98\x81\" r=\"0,0,3,3\"/>"
		"<k c=\"\xF0\x9F\x98\x80\xF0\x9F\x98\x81\" k=\"5\"/></Font>");
	auto font = loadFont(path);
	ASSERT_TRUE(font);
	EXPECT_EQ(font->getGlyphIndex(L'\U0001F600'), 1);
	EXPECT_EQ(font->getGlyphIndex(L'\U0001F601'), 2);
	EXPECT_EQ(font->getKerning(L'\U0001F600', L'\U0001F601'), 5);
	// Each emoji counts as one character: 7 + 3 plus the kerning of 5 makes 15.
	EXPECT_EQ(font->getTextDimension(L"\U0001F600\U0001F601", irr::core::vector2df()).X, 15.f);
}

TEST_F(BitmapFontFileTest, AFailedTextureKeepsItsPlace)
{
	// This call is made for the picture box.png, which the second texture entry below refers to.
	// No none.png is written, so the first entry fails.
	test::writeBoxFont(Bed.Folder.path(), "box");
	const std::string path = writeFont("two.kfnt",
		"<Font Type=\"Bitmap\"><Texture Filename=\"none.png\"/><Texture Filename=\"box.png\"/>"
		"<c c=\"A\" r=\"0,0,8,10\" i=\"1\"/><c c=\"B\" r=\"0,0,8,10\" i=\"0\"/><c c=\"C\" r=\"0,0,8,10\" i=\"7\"/>"
		"<c c=\"D\" r=\"0,0,8,10\" i=\"2\"/><c c=\"E\" r=\"0,0,8,10\" i=\"-1\"/>"
		"</Font>");
	auto font = loadFont(path);
	ASSERT_TRUE(font);
	ASSERT_EQ(font->getTextures().size(), 2u);
	// The failed texture stays as a null entry. If it were left out, box.png would move to index 0
	// and the glyphs' texture numbers would point at the wrong sheet.
	EXPECT_FALSE(font->getTextures()[0]);
	EXPECT_TRUE(font->getTextures()[1]);
	EXPECT_TRUE(font->getGlyphTexture(*font->getGlyph(L'A')));
	EXPECT_FALSE(font->getGlyphTexture(*font->getGlyph(L'B')));
	EXPECT_FALSE(font->getGlyphTexture(*font->getGlyph(L'C')));
	EXPECT_FALSE(font->getGlyphTexture(*font->getGlyph(L'D'))) << "one past the last texture";
	EXPECT_FALSE(font->getGlyphTexture(*font->getGlyph(L'E')));
	// Three glyphs of width 8 make 24, although only A has a texture.
	EXPECT_EQ(font->getTextDimension(L"ABC", irr::core::vector2df()).X, 24.f) << "measured all the same";
}

TEST_F(BitmapFontFileTest, FilesThatAreNoBitmapFontGiveNothing)
{
	for (const char* xml : {"<Font Type=\"Vector\"><c c=\"A\" r=\"0,0,1,1\"/></Font>",
			 "<Other><Font Type=\"Bitmap\"><c c=\"A\"/></Font></Other>", "<Other Type=\"Bitmap\"><c c=\"A\"/></Other>", "",
			 "not xml at all"}) {
		SCOPED_TRACE(xml);
		Log.sink().Lines.clear();
		const std::string path = writeFont("bad.kfnt", xml);
		// Every round reuses the name bad.kfnt, so content left over from an earlier round is
		// released before the path is loaded again.
		Bed.Content->releaseUnusedContent();
		EXPECT_FALSE(loadFont(path));
		EXPECT_FALSE(Log.contains("Loaded font"));
		bool error = false;
		for (const auto& line : Log.sink().Lines)
			error |= line.Text.find("Not a bitmap font") != std::string::npos;
		EXPECT_TRUE(error);
	}
}

TEST_F(BitmapFontFileTest, FontPropertyValueHoldsTheLoadedFont)
{
	const std::string path = test::writeBoxFont(Bed.Folder.path(), "box");
	// The value starts without a font and gets the content manager, which fromString needs to turn
	// a path into a loaded font.
	auto value = CSmartPointer<IPropertyData>::adopt(new CPropertyDataFont(nullptr, Bed.Content.get()));
	value->fromString(path);
	auto* font = static_cast<CPropertyDataFont*>(value.get())->getFont();
	ASSERT_TRUE(font);
	EXPECT_FLOAT_EQ(font->getOriginalSize(), 10.f);
}

} // namespace
} // namespace korvix
