/*
 * Checks TextNode from line breaking to drawn vertices, using a box font with simple widths so
 * that expected positions can be worked out by hand. The fixture loads that font and puts
 * configured nodes into a scene bed; the tests change properties and read back lines, rects, quads
 * or saved values. Where drawing matters, a frame is rendered into the bed's recording backend and
 * its draws are compared. Results are read straight after the setters, so those have to bring the
 * layout up to date themselves.
 */
#include "engine/content/CTextDictionary.h"
#include "engine/nodes/BitmapFont.h"
#include "engine/nodes/TextNode.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/CPropertyDataFont.h"
#include "engine/properties/PropertyData.h"
#include "engine/scene/CNodeFactory.h"
#include "engine/video/MaterialTypes.h"
#include "tests/support/CSceneBed.h"
#include "tests/support/FontFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvix {
namespace {

using irr::core::rectf;
using irr::core::vector2df;
using irr::core::vector3df;

// The box font: original size 10, line height 12; 'A' takes 10 (glyph 8 wide
// at b.x 1), 'B' 8 (6 wide, a.x 2), ' ' 4, 'W' 12; kerning A, B -1.
class TextNodeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const std::string path = test::writeBoxFont(Bed.Folder.path(), "box");
		ASSERT_FALSE(path.empty());
		Font = loadFont(path);
		ASSERT_TRUE(Font);
	}
	// Returns an owning pointer, or null when the content is missing or not a font. adopt takes
	// over the reference from getContent; after a failed cast nothing would hold that reference,
	// so it is dropped here.
	CSmartPointer<BaseFont> loadFont(const std::string& path)
	{
		CContent* content = Bed.Content->getContent(ECT_FONT, path, false);
		auto* font = dynamic_cast<BaseFont*>(content);
		if (!font && content)
			content->drop();
		return CSmartPointer<BaseFont>::adopt(font);
	}
	// Size and font are set before the text, so callers get a node already laid out. Each call
	// adds another node to the same scene; in loops the earlier ones stay, which matters once a
	// frame is rendered.
	TextNode* text(const std::wstring& value, const vector3df& bounds = vector3df(100.f, 50.f, 0.f))
	{
		auto* node = Bed.addToScene<TextNode>();
		node->setBounds(bounds);
		node->setFontSize(10.f);
		node->setFont(Font.get());
		node->setText(value);
		return node;
	}
	static std::vector<std::wstring> lines(const TextNode& node)
	{
		std::vector<std::wstring> result;
		for (uint32_t i = 0; i < node.getLineCount(); ++i)
			result.push_back(node.getLine(i));
		return result;
	}

	test::CSceneBed Bed;
	CSmartPointer<BaseFont> Font;
};

// At right bottom, AB starts at 100 - 17 = 83 and the two lines of 12 start at 50 - 24 = 26.
// Centring AB gives 41.5, rounded to 42. With 3 of line spacing the block is 12 + 3 + 12 = 27
// high, so it starts at 11.5, rounded to 12, and the second line follows at 12 + 15 = 27. Kerning
// of 2 goes once between A and B, making 19, and leaves the single W at 88.
TEST_F(TextNodeTest, LineTopsAndLeftsFollowTheAlignment)
{
	// "AB" measures 17, "W" 12
	const struct
	{
		const char* Name;
		int32_t HAlign, VAlign;
		float FontSize;
		vector2df Kerning;
		float Left0, Left1, Top0, Top1;
	} cases[] = {
		{"left top", 1, 1, 10, {0, 0}, 0, 0, 0, 12},
		{"centre", 2, 2, 10, {0, 0}, 42, 44, 13, 25},
		{"right bottom", 3, 3, 10, {0, 0}, 83, 88, 26, 38},
		{"justify starts left", 4, 1, 10, {0, 0}, 0, 0, 0, 12},
		{"unknown values lay out as 1", 7, 9, 10, {0, 0}, 0, 0, 0, 12},
		{"twice the size", 3, 3, 20, {0, 0}, 66, 76, 2, 26},
		{"line spacing, not after the last line", 1, 2, 10, {0, 3}, 0, 0, 12, 27},
		{"kerning widens the measured line", 3, 1, 10, {2, 0}, 81, 88, 0, 12},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		TextNode* node = text(L"AB\nW");
		node->setFontSize(c.FontSize);
		node->setKerning(c.Kerning);
		node->setTextHAlign(c.HAlign);
		node->setTextVAlign(c.VAlign);
		EXPECT_FLOAT_EQ(node->getLineLeft(0), c.Left0);
		EXPECT_FLOAT_EQ(node->getLineLeft(1), c.Left1);
		EXPECT_FLOAT_EQ(node->getLineTop(0), c.Top0);
		EXPECT_FLOAT_EQ(node->getLineTop(1), c.Top1);
	}
}

// AB AB measures 17 + 4 + 17 = 38 and cannot stay on a line of 25, while WWW takes 36 where 15 are
// free but has no space to break at. In A BW the B would end at 10 + 4 + 8 = 22, past 20, so the
// break falls back to the space behind A. The space at a wrap belongs to neither line.
TEST_F(TextNodeTest, BreaksAtBreaksAndWrapsAtTheLastSpaceThatFits)
{
	const struct
	{
		const char* Name;
		std::wstring Text;
		bool Wrap;
		float Width;
		int32_t HAlign;
		std::vector<std::wstring> Lines;
	} cases[] = {
		{"a break at the end opens a line", L"A\n", false, 100, 1, {L"A", L""}},
		{"CR LF is one break", L"A\r\nB", false, 100, 1, {L"A", L"B"}},
		{"a lone CR breaks", L"A\rB", false, 100, 1, {L"A", L"B"}},
		{"no wrap without the switch", L"AB AB AB", false, 25, 1, {L"AB AB AB"}},
		{"wrap at spaces", L"AB AB AB", true, 25, 1, {L"AB", L"AB", L"AB"}},
		{"a long word stays whole", L"WWW AB", true, 15, 1, {L"WWW", L"AB"}},
		{"a space after one character wraps", L"A BW", true, 20, 1, {L"A", L"BW"}},
		{"breaks still break when wrapping", L"A\nB", true, 100, 1, {L"A", L"B"}},
		{"centre trims every line", L"  AB  \n B", false, 100, 2, {L"AB", L"B"}},
		{"justify trims", L" AB ", false, 100, 4, {L"AB"}},
		{"right keeps the spaces", L"  AB  \n B", false, 100, 3, {L"  AB  ", L" B"}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		TextNode* node = text(L"", vector3df(c.Width, 50.f, 0.f));
		node->setTextHAlign(c.HAlign);
		node->setWordWrap(c.Wrap);
		node->setText(c.Text);
		EXPECT_EQ(lines(*node), c.Lines);
	}
	TextNode* node = text(L"A\nB\rC");
	EXPECT_TRUE(node->lineEndsInBreak(0));
	EXPECT_TRUE(node->lineEndsInBreak(1));
	EXPECT_FALSE(node->lineEndsInBreak(2));
	node->setTextHAlign(TextNode::EHA_RIGHT);
	node->setText(L"  AB  ");
	EXPECT_FLOAT_EQ(node->getLineLeft(0), 100.f - 33.f) << "the spaces count in the right alignment";
}

// The last line of the text and a line ended by a break keep their natural width; the wrapped ones
// are stretched. At size 10, AB AB measures 38 and has 22 to give away in a width of 60. The
// position of its last B shows whether the whole 22 was used.
TEST_F(TextNodeTest, JustifySpreadsTheFreeWidthExactly)
{
	// wrapped into "AB AB", "AB AB", "AB": the first two are widened to the Bounds
	const struct
	{
		float FontSize;
		float Width;
		float KerningX;
	} cases[] = {{10, 60, 0}, {20, 120, 0}, {20, 120, 1}, {15, 77, 0.5f}};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.FontSize << " in " << c.Width << ", kerning " << c.KerningX);
		TextNode* node = text(L"", vector3df(c.Width, 100.f, 0.f));
		node->setTextHAlign(TextNode::EHA_JUSTIFY);
		node->setWordWrap(true);
		node->setFontSize(c.FontSize);
		node->setKerning(vector2df(c.KerningX, 0.f));
		node->setText(L"AB AB AB AB AB");
		ASSERT_EQ(lines(*node), (std::vector<std::wstring>{L"AB AB", L"AB AB", L"AB"}));
		const float s = c.FontSize / 10.f;
		for (uint32_t line = 0; line < 2; ++line) {
			// the last B's room after it ends at the Bounds
			const rectf last = node->getCharRectAt(line, 4);
			// B's room of 2 is scaled with the font, the half pixel added to the quad is not. At
			// size 10 in 60 the glyph ends at 58 and the rect at 58.5, and 58.5 - 0.5 + 2 gives 60
			// again.
			EXPECT_NEAR(last.LowerRightCorner.X - 0.5f + s * 2.f, c.Width, 0.001f);
		}
		const rectf unjustified = node->getCharRectAt(2, 1);
		EXPECT_FLOAT_EQ(unjustified.LowerRightCorner.X, s * (1.f + 8.f + 1.f + c.KerningX - 1.f + 6.f) + 0.5f)
			<< "the last line is not widened";
	}
	TextNode* broken = text(L"AB AB\nAB", vector3df(60.f, 100.f, 0.f));
	broken->setTextHAlign(TextNode::EHA_JUSTIFY);
	EXPECT_FLOAT_EQ(broken->getCharRectAt(0, 4).LowerRightCorner.X, 38.f - 2.f + 0.5f) << "ended by a break";
}

// A's glyph starts at 1, 2 and is 8 by 10. It is scaled first and grown by half a pixel on each
// side afterwards: at size 20 it runs from 2 - 0.5 = 1.5 to 18 + 0.5 = 18.5. Growing before
// scaling would give 1 and 19.
TEST_F(TextNodeTest, QuadsAreHalfAPixelLargerAndScaled)
{
	const struct
	{
		float FontSize;
		rectf Expected;
	} cases[] = {{10, {0.5f, 1.5f, 9.5f, 12.5f}}, {20, {1.5f, 3.5f, 18.5f, 24.5f}}, {5, {0.f, 0.5f, 5.f, 6.5f}}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.FontSize);
		TextNode* node = text(L"AB");
		node->setFontSize(c.FontSize);
		ASSERT_EQ(node->getQuads().size(), 2u);
		const video::SQuad& quad = node->getQuads()[0];
		EXPECT_EQ(node->getCharRect(0), c.Expected);
		EXPECT_FLOAT_EQ(quad.Vertices[1].Pos.X, c.Expected.LowerRightCorner.X);
		EXPECT_FLOAT_EQ(quad.Vertices[3].Pos.Y, c.Expected.LowerRightCorner.Y);
		// The half texel is measured on the 64 by 32 sheet, so the texture coordinates do not
		// change with the font size.
		EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.X, -0.5f / 64.f);
		EXPECT_FLOAT_EQ(quad.Vertices[0].TCoords.Y, -0.5f / 32.f);
		EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.X, 8.5f / 64.f);
		EXPECT_FLOAT_EQ(quad.Vertices[2].TCoords.Y, 10.5f / 32.f);
		// B after A's room and their kerning: 1 + 8 + 1 - 1
		EXPECT_FLOAT_EQ(node->getCharRect(1).UpperLeftCorner.X, c.FontSize / 10.f * 9.f - 0.5f);
		EXPECT_FLOAT_EQ(node->getQuads()[1].Vertices[0].TCoords.X, 9.5f / 64.f);
	}
}

// Compares two ways of naming a character: line and column, or its running number among the quads.
// Breaks have no quad, so the number goes from 1 at the first line's B straight to 2 at the second
// line's; the empty line adds nothing, and 2 + 3 + 0 + 1 gives 6.
TEST_F(TextNodeTest, CharRectsAndIndicesRoundTripOnSeveralLines)
{
	TextNode* node = text(L"AB\nBAW\n\nW", vector3df(100.f, 80.f, 0.f));
	node->setTextVAlign(TextNode::EVA_CENTER);
	node->setTextHAlign(TextNode::EHA_CENTER);
	node->setKerning(vector2df(1.f, 2.f));
	node->setFontSize(15.f);
	int32_t quad = 0;
	for (uint32_t line = 0; line < node->getLineCount(); ++line) {
		for (int32_t column = 0; column < static_cast<int32_t>(node->getLine(line).size()); ++column, ++quad) {
			SCOPED_TRACE(testing::Message() << "line " << line << " column " << column);
			const rectf rect = node->getCharRectAt(line, column);
			EXPECT_EQ(rect, node->getCharRect(static_cast<uint32_t>(quad)));
			// -1 is a valid column, the place before the first character, so -5 marks values that
			// were not written.
			int32_t foundLine = -5, foundColumn = -5;
			const int32_t index = node->getCharIndexAt(rect.getCenter(), foundLine, foundColumn);
			EXPECT_EQ(foundLine, static_cast<int32_t>(line));
			EXPECT_EQ(foundColumn, column - 1) << "the caret goes before the character";
			EXPECT_EQ(index, quad);
			// right of the middle: after it
			node->getCharIndexAt(vector2df(rect.getCenter().X + 0.1f, rect.getCenter().Y), foundLine, foundColumn);
			EXPECT_EQ(foundColumn, column);
		}
	}
	ASSERT_EQ(quad, 6);
	int32_t line = -5, column = -5;
	const float top = node->getLineTop(0);
	const float advance = 1.5f * 12.f + 2.f * 1.5f;
	EXPECT_EQ(node->getCharIndexAt(vector2df(0.f, top - advance * 0.5f), line, column), 0) << "less than a line above";
	EXPECT_EQ(line, 0);
	EXPECT_EQ(node->getCharIndexAt(vector2df(0.f, top - advance * 1.01f), line, column), -1);
	EXPECT_EQ(line, 0);
	EXPECT_EQ(column, -1);
	// An x of 0 lies left of the centred W, yet the caret goes behind it: below the text the end
	// of the last line is taken, and the index equals the number of quads.
	EXPECT_EQ(node->getCharIndexAt(vector2df(0.f, 1000.f), line, column), 6) << "below the last line";
	EXPECT_EQ(line, 3);
	EXPECT_EQ(column, 0);
	// a position a font with absurd metrics can produce finds no line
	EXPECT_EQ(node->getCharIndexAt(vector2df(0.f, std::nanf("")), line, column), -1);
	// the empty line and the ends of lines have no quad: the place where they stand
	const rectf empty = node->getCharRectAt(2, -1);
	EXPECT_EQ(empty.getWidth(), 0.f);
	EXPECT_FLOAT_EQ(empty.UpperLeftCorner.Y, node->getLineTop(2));
	EXPECT_EQ(node->getCharRectAt(9, 0), node->getCharRect(100));
}

TEST_F(TextNodeTest, CharactersWithoutATextureHaveNoQuadButAPlace)
{
	test::SBoxFont boxes = test::boxFont();
	boxes.Glyphs.push_back({L'x', 0, 0, 5, 10, 0.f, 2.f, 0.f, 0.f, 3});
	const std::string path = test::writeBoxFont(Bed.Folder.path(), "holes", boxes);
	auto holes = loadFont(path);
	ASSERT_TRUE(holes);
	TextNode* node = text(L"AxB");
	node->setFont(holes.get());
	// From the x on, column and quad index differ: B is column 2 but quad 1.
	ASSERT_EQ(node->getQuads().size(), 2u);
	EXPECT_EQ(node->getCharRectAt(0, 2), node->getCharRect(1));
	const rectf x = node->getCharRectAt(0, 1);
	EXPECT_EQ(x.getWidth(), 0.f);
	EXPECT_FLOAT_EQ(x.UpperLeftCorner.X, 10.f) << "where A's room ends";
	// The A, B kerning of -1 does not reach across the x, or B would start at 8.5.
	EXPECT_FLOAT_EQ(node->getCharRect(1).UpperLeftCorner.X, 10.f - 0.5f) << "x takes no room";
	int32_t line = 0, column = 0;
	EXPECT_EQ(node->getCharIndexAt(vector2df(12.f, 5.f), line, column), 1);
	EXPECT_EQ(column, 1);
}

TEST_F(TextNodeTest, WithoutAFontNothingIsBuiltOrFound)
{
	TextNode* node = text(L"AB\nA");
	node->setKerning(vector2df(0.f, 3.f));
	node->setFont(nullptr);
	EXPECT_TRUE(node->getQuads().empty());
	// Without a font the spacing of 3 still counts for both lines. This height includes the
	// spacing after the last line, unlike the block used for vertical alignment, so with the font
	// two lines make 30 and not 27.
	EXPECT_FLOAT_EQ(node->getTextHeight(), 6.f);
	int32_t line = 7, column = 7;
	EXPECT_EQ(node->getCharIndexAt(vector2df(1.f, 1.f), line, column), -1);
	EXPECT_EQ(line, 7) << "nothing written";
	node->setFont(Font.get());
	EXPECT_FLOAT_EQ(node->getTextHeight(), 2.f * (3.f + 12.f));
	EXPECT_EQ(node->getQuads().size(), 3u);

	test::SBoxFont flat;
	flat.Glyphs = {{L'A', 0, 0, 8, 0}};
	auto flatFont = loadFont(test::writeBoxFont(Bed.Folder.path(), "flat", flat));
	ASSERT_TRUE(flatFont);
	// The spacing has to go back to 0 first; at 3 the lines would still have a height although the
	// glyph has none.
	node->setKerning(vector2df(0.f, 0.f));
	node->setFont(flatFont.get());
	EXPECT_EQ(node->getCharIndexAt(vector2df(1.f, 1.f), line, column), -1) << "a font without height";
}

TEST_F(TextNodeTest, DictionaryKeysResolveUnlessSwitchedOffAndRefreshOnAttach)
{
	CTextDictionary* dictionary = Bed.Application->getTextDictionary();
	ASSERT_TRUE(dictionary);
	dictionary->set("GREETING", L"AB");
	TextNode* node = text(L"%GREETING% W");
	EXPECT_EQ(node->getShownText(), L"AB W");
	EXPECT_EQ(node->getQuads().size(), 4u);

	node->setTextResolution(false);
	EXPECT_EQ(node->getShownText(), L"%GREETING% W");
	// The key with its percent signs is 10 characters long, so column 10 is right behind it. The
	// resolved text AB W would have no such column.
	node->insertCharAt(L'A', 0, 10);
	EXPECT_EQ(node->getText(), L"%GREETING%A W") << "edits on the raw text";
	node->setTextResolution(true);

	node->setText(L"%LATER%");
	EXPECT_EQ(node->getShownText(), L"%LATER%");
	dictionary->set("LATER", L"WW");
	node->setText(L"%LATER%");
	EXPECT_EQ(node->getShownText(), L"%LATER%") << "the same text: no new layout";
	// The attach event makes the node look up its keys again although its text is unchanged. The
	// test holds a reference to the event and gives it back after routing.
	auto* attached = new CEventSceneAttached();
	node->route(ERM_SELF, attached);
	attached->drop();
	EXPECT_EQ(node->getShownText(), L"WW");
	EXPECT_EQ(node->getQuads().size(), 2u);
}

TEST_F(TextNodeTest, EditsByLineAndColumn)
{
	const struct
	{
		const char* Name;
		std::wstring Text;
		bool Insert;
		uint32_t Line;
		int32_t Column;
		std::wstring Expected;
	} cases[] = {
		{"delete inside", L"ABW", false, 0, 1, L"AW"},
		{"delete a CR LF pair", L"A\r\nB", false, 0, 1, L"AB"},
		{"delete the break before a line", L"A\nB", false, 1, -1, L"AB"},
		{"delete at the end", L"AB", false, 0, 2, L"AB"},
		{"delete before the start", L"AB", false, 0, -1, L"AB"},
		{"insert first", L"AB", true, 0, 0, L"WAB"},
		{"insert on the second line", L"A\r\nB", true, 1, 0, L"A\r\nWB"},
		{"append", L"AB", true, 0, 2, L"ABW"},
		{"past the end", L"AB", true, 0, 3, L"AB"},
		{"no such line", L"AB", true, 4, 0, L"AB"},
		{"after a wrap", L"AB AB", true, 1, 1, L"AB AWB"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.Name);
		TextNode* node = text(L"", vector3df(25.f, 50.f, 0.f));
		node->setWordWrap(true);
		node->setText(c.Text);
		if (c.Insert)
			node->insertCharAt(L'W', c.Line, c.Column);
		else
			node->deleteCharAt(c.Line, c.Column);
		EXPECT_EQ(node->getText(), c.Expected);
	}
}

// The quads alternate between the two sheets but are grouped by texture: two draws of two quads,
// which are four triangles each.
TEST_F(TextNodeTest, DrawsWithARoundedWorldTransformOneDrawPerTexture)
{
	// A on the first sheet, B on a second one
	test::SBoxFont boxes = test::boxFont();
	ASSERT_FALSE(test::writeBoxFont(Bed.Folder.path(), "second").empty());
	boxes.Glyphs[1].Texture = 1;
	std::string xml = test::boxFontXml(boxes, "box.png");
	// The second Texture element has to come after the existing one to get index 1, which B's
	// glyph refers to.
	xml.insert(xml.find("<c "), "<Texture Filename=\"second.png\"/>\n\t");
	Bed.Folder.writeFile("two.kfnt", xml);
	auto two = loadFont(Bed.path("two.kfnt"));
	ASSERT_TRUE(two);
	ASSERT_EQ(two->getTextures().size(), 2u);

	TextNode* node = text(L"ABAB");
	node->setFont(two.get());
	node->setPosition(vector3df(10.4f, 20.6f, 5.f));
	node->setTintColor(irr::video::SColor(128, 255, 0, 0));
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 2u);
	EXPECT_NE(Bed.Backend.Draws[0].Material.getTexture(0), Bed.Backend.Draws[1].Material.getTexture(0));
	for (const auto& draw : Bed.Backend.Draws) {
		EXPECT_EQ(draw.PrimitiveCount, 4u);
		EXPECT_EQ(draw.Material.MaterialType, video::EMT_TRANS_ALPHACH_VERTEXALPHA);
		EXPECT_EQ(draw.Material.TextureLayer[0].TextureWrapU, irr::video::ETC_CLAMP_TO_BORDER);
		EXPECT_FLOAT_EQ(draw.World[12], 10.f);
		EXPECT_FLOAT_EQ(draw.World[13], 21.f);
		EXPECT_FLOAT_EQ(draw.World[14], 0.f);
		EXPECT_EQ(draw.Vertices[0].Color, irr::video::SColor(128, 255, 0, 0));
	}
	ASSERT_FALSE(Bed.Backend.Transforms.empty());
	EXPECT_EQ(Bed.Backend.Transforms.back(), irr::core::IdentityMatrix) << "put back after the text";

	// The unary plus turns each lambda into a plain function pointer; without it the three have
	// different types and the list's type could not be deduced.
	for (auto change : {+[](TextNode& n) { n.setTintColor(irr::video::SColor(0, 255, 255, 255)); },
			 +[](TextNode& n) { n.setText(L""); }, +[](TextNode& n) { n.setVisible(false); }}) {
		TextNode* quiet = text(L"AB");
		change(*quiet);
		node->setVisible(false);
		Bed.renderFrame();
		EXPECT_TRUE(Bed.Backend.Draws.empty());
		Bed.Scene->removeChild(quiet);
	}
}

// A's quad is 9 wide; cut at 5, 4.5 of it are left, so its right texture coordinate has to move
// from 8.5 to 4 texels. Moving the vertex alone would squeeze the whole letter into the remaining
// half. B starts at 8.5 and drops out.
TEST_F(TextNodeTest, ClippedGroupCutsQuadsAndTheirTextureCoordinates)
{
	auto* group = Bed.addToScene<BaseNode>();
	group->setPosition(vector3df(10.f, 20.f, 0.f));
	group->setBounds(vector3df(5.f, 100.f, 0.f));
	group->setChildrenClipped(true);
	auto node = CSmartPointer<TextNode>::adopt(new TextNode(ContentId(), group));
	node->setFontSize(10.f);
	node->setFont(Font.get());
	node->setText(L"AB");
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	const auto vertices = test::CRecordingBatchBackend::resolve(Bed.Backend.Draws[0]);
	ASSERT_EQ(vertices.size(), 6u) << "B lies outside";
	// A from 0.5 to 9.5 cut at 5: half of it, and half of its texture width
	EXPECT_FLOAT_EQ(vertices[0].Pos.X, 0.5f);
	EXPECT_FLOAT_EQ(vertices[1].Pos.X, 5.f);
	EXPECT_FLOAT_EQ(vertices[0].TCoords.X, -0.5f / 64.f);
	EXPECT_FLOAT_EQ(vertices[1].TCoords.X, -0.5f / 64.f + 9.f / 64.f * 0.5f);
	EXPECT_FLOAT_EQ(vertices[2].Pos.Y, 12.5f) << "inside vertically";
	EXPECT_FLOAT_EQ(Bed.Backend.Draws[0].World[12], 10.f);
	EXPECT_EQ(node->getQuads()[0].Vertices[1].Pos.X, 9.5f) << "the kept quads stay whole";
}

TEST_F(TextNodeTest, NextFrameAfterANewDeviceDrawsWithTheNewTexture)
{
	text(L"AB");
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	ASSERT_TRUE(Bed.recreateDevice());
	// Neither font nor text is set again, so the material has to get its texture from the font
	// anew; a pointer kept from the first frame would belong to the old device.
	Bed.renderFrame();
	ASSERT_EQ(Bed.Backend.Draws.size(), 1u);
	// the old texture is gone with its driver: only the new one may be named
	irr::video::ITexture* now = Font->getTextures()[0]->getTextureContent()->getTexture();
	ASSERT_NE(now, nullptr);
	EXPECT_EQ(Bed.Backend.Draws[0].Material.getTexture(0), now);
}

TEST_F(TextNodeTest, SavesWhatDiffersAndLoadsItBack)
{
	TextNode* node = text(L"");
	node->setFontSize(TextNode::DefaultFontSize);
	CPropertyContainer defaults;
	node->saveProperties(defaults);
	for (const char* name : {"Kerning", "FontSize", "TextHAlign", "TextVAlign", "WordWrap", "Text"})
		EXPECT_EQ(defaults.indexOf(name), -1) << name;
	EXPECT_GE(defaults.indexOf("Font"), 0);

	node->setKerning(vector2df(1.f, 2.f));
	node->setFontSize(20.f);
	node->setTextHAlign(3);
	node->setTextVAlign(2);
	node->setWordWrap(true);
	node->setText(L"AB W");
	CPropertyContainer changed;
	node->saveProperties(changed);
	TextNode* loaded = Bed.addToScene<TextNode>();
	loaded->loadProperties(changed);
	EXPECT_EQ(loaded->getKerning(), vector2df(1.f, 2.f));
	EXPECT_FLOAT_EQ(loaded->getFontSize(), 20.f);
	EXPECT_EQ(loaded->getTextHAlign(), 3);
	EXPECT_EQ(loaded->getTextVAlign(), 2);
	EXPECT_TRUE(loaded->getWordWrap());
	EXPECT_EQ(loaded->getFont(), Font.get());
	EXPECT_EQ(loaded->getText(), L"AB W");
	EXPECT_EQ(loaded->getQuads().size(), node->getQuads().size());

	// Values of another type are not refused: an int becomes the text 12, but it cannot name a
	// font and clears the old one, and a bool leaves size 0.
	CPropertyContainer odd;
	odd.addInt("Text", 12);
	odd.addInt("Font", 1);
	odd.addBool("FontSize", true);
	loaded->loadProperties(odd);
	EXPECT_EQ(loaded->getText(), L"12") << "any value through its text";
	EXPECT_EQ(loaded->getFont(), nullptr);
	EXPECT_FLOAT_EQ(loaded->getFontSize(), 0.f);
}

TEST_F(TextNodeTest, PropertyTableCopiesAndTheFactory)
{
	TextNode* node = text(L"");
	node->setPropertyByName("Text", makePropertyData(std::wstring(L"AB")).get());
	node->setPropertyByName("TextHAlign", makePropertyData(int32_t(2)).get());
	EXPECT_EQ(node->getText(), L"AB");
	const PropertyTable& table = node->getPropertyTable();
	const int row = findPropertyRow(table, "Font");
	ASSERT_GE(row, 0);
	auto font = table[static_cast<size_t>(row)].Getter(*node);
	EXPECT_EQ(static_cast<CPropertyDataFont*>(font.get())->getFont(), Font.get());

	node->setTextResolution(false);
	auto copy = CSmartPointer<BaseNode>::adopt(node->clone(nullptr, nullptr));
	TextNode* text = asTextNode(copy.get());
	ASSERT_TRUE(text);
	EXPECT_EQ(text->getText(), L"AB");
	EXPECT_EQ(text->getFont(), Font.get());
	EXPECT_EQ(text->getTextHAlign(), 2);
	EXPECT_FALSE(text->getTextResolution());
	EXPECT_EQ(text->getQuads().size(), 2u);
	EXPECT_EQ(asTextNode(Bed.Scene.get()), nullptr);
	EXPECT_EQ(asTextNode(nullptr), nullptr);
	auto made = CSmartPointer<BaseNode>::adopt(CNodeFactory::getInstance()->createNode(L"TextNode", ContentId()));
	EXPECT_TRUE(asTextNode(made.get()));
}

// Font size over original size would divide 40 by 0 here. The scale is taken as 1 instead, so the
// rect equals the one of the regular font at size 10.
TEST_F(TextNodeTest, OriginalSizeNotAboveZeroDrawsUnscaled)
{
	test::SBoxFont boxes = test::boxFont();
	boxes.OriginalSize = 0.f;
	auto zero = loadFont(test::writeBoxFont(Bed.Folder.path(), "zero", boxes));
	ASSERT_TRUE(zero);
	TextNode* node = text(L"A");
	node->setFontSize(40.f);
	node->setFont(zero.get());
	EXPECT_FLOAT_EQ(node->getScale(), 1.f);
	EXPECT_EQ(node->getCharRect(0), rectf(0.5f, 1.5f, 9.5f, 12.5f));
}

} // namespace
} // namespace korvix
