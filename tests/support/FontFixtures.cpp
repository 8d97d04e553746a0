/*
 * Turns a glyph table into the two files of a bitmap font: a sheet image with one box per glyph,
 * and an XML document giving the same rectangles with offsets and kerning. Both are made from one
 * SBoxFont, so the rectangles in the document match the boxes drawn.
 */
#include "tests/support/FontFixtures.h"

#include "engine/core/TextConversion.h"
#include "tests/support/AtlasFixtures.h"

#include <fstream>

namespace korvix::test {

namespace {

// to_string writes six decimals, so 10 becomes 10.000000.
std::string number(float value) { return std::to_string(value); }

// Characters with a meaning in XML become entities, so any of them can stand in a quoted
// attribute.
std::string escapeCharacter(wchar_t character)
{
	switch (character) {
	case L'<': return "&lt;";
	case L'>': return "&gt;";
	case L'&': return "&amp;";
	case L'"': return "&quot;";
	default: return toUtf8(std::wstring(1, character));
	}
}

} // namespace

SBoxFont boxFont()
{
	SBoxFont font;
	font.Glyphs = {
		{L'A', 0, 0, 8, 10, 1.f, 2.f, 1.f, 0.f},
		{L'B', 10, 0, 16, 10, 0.f, 2.f, 2.f, 0.f},
		{L' ', 20, 0, 24, 10, 0.f, 2.f, 0.f, 0.f},
		{L'W', 30, 0, 42, 10, 0.f, 2.f, 0.f, 0.f},
	};
	font.Kerning = {{L'A', L'B', -1}};
	return font;
}

std::string boxFontXml(const SBoxFont& font, const std::string& textureFile)
{
	// UTF-8 needs its byte-order mark
	std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Font Type=\"Bitmap\">\n\t<Properties>\n";
	xml += "\t\t<float Name=\"OriginalSize\" Value=\"" + number(font.OriginalSize) + "\"/>\n";
	// Left out when both parts are zero, as in boxFont(), so a reader also meets documents without
	// this property.
	if (font.GlobalKerningX != 0.f || font.GlobalKerningY != 0.f)
		xml += "\t\t<vector2d Name=\"GlobalKerning\" Value=\"" + number(font.GlobalKerningX) + ";" +
			number(font.GlobalKerningY) + "\"/>\n";
	xml += "\t</Properties>\n\t<Texture Filename=\"" + textureFile + "\"/>\n";
	// For 'A' of boxFont(), r is 0,0,8,10, b is 1.000000,2.000000 and a is 1.000000,0.000000.
	for (const SBoxGlyph& glyph : font.Glyphs) {
		xml += "\t<c c=\"" + escapeCharacter(glyph.Character) + "\" r=\"" + std::to_string(glyph.Left) + "," +
			std::to_string(glyph.Top) + "," + std::to_string(glyph.Right) + "," + std::to_string(glyph.Bottom) +
			"\" b=\"" + number(glyph.OffsetX) + "," + number(glyph.OffsetY) + "\" a=\"" + number(glyph.AfterX) + "," +
			number(glyph.AfterY) + "\" i=\"" + std::to_string(glyph.Texture) + "\"/>\n";
	}
	// Both characters share one attribute, first then second: the pair A, B gives c as AB and k as
	// -1.
	for (const SBoxKerning& pair : font.Kerning)
		xml += "\t<k c=\"" + escapeCharacter(pair.First) + escapeCharacter(pair.Second) + "\" k=\"" +
			std::to_string(pair.Amount) + "\"/>\n";
	return xml + "</Font>\n";
}

std::string writeBoxFont(const std::string& folder, const std::string& baseName, const SBoxFont& font)
{
	std::vector<SAtlasRect> boxes;
	for (const SBoxGlyph& glyph : font.Glyphs) {
		SAtlasRect box;
		box.Left = glyph.Left;
		box.Top = glyph.Top;
		box.Right = glyph.Right;
		box.Bottom = glyph.Bottom;
		// Alpha 0 leaves the space invisible while its rectangle keeps its width; other glyphs
		// keep the default colour of SAtlasRect.
		if (glyph.Character == L' ')
			box.Colour = irr::video::SColor(0, 255, 255, 255);
		boxes.push_back(box);
	}
	// The sheet goes first, so a failure here leaves no font file that names a missing sheet.
	if (!writeSheetImage(folder + "/" + baseName + ".png", font.SheetWidth, font.SheetHeight, boxes))
		return std::string();
	const std::string path = folder + "/" + baseName + ".kfnt";
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	// The sheet is named without its folder, as it lies beside the font file.
	stream << boxFontXml(font, baseName + ".png");
	return path;
}

} // namespace korvix::test
