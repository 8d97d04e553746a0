#pragma once

#include <string>
#include <vector>

namespace korvix::test {

// One glyph of a box font: a solid white box on the glyph sheet at
// (Left, Top)-(Right, Bottom), with its "b" and "a".
struct SBoxGlyph
{
	wchar_t Character = L'\0';
	int Left = 0;
	int Top = 0;
	int Right = 0;
	int Bottom = 0;
	float OffsetX = 0.f;
	float OffsetY = 0.f;
	float AfterX = 0.f;
	float AfterY = 0.f;
	// "i"
	int Texture = 0;
};

struct SBoxKerning
{
	wchar_t First;
	wchar_t Second;
	int Amount;
};

struct SBoxFont
{
	std::vector<SBoxGlyph> Glyphs;
	std::vector<SBoxKerning> Kerning;
	float OriginalSize = 10.f;
	float GlobalKerningX = 0.f;
	float GlobalKerningY = 0.f;
	unsigned SheetWidth = 64;
	unsigned SheetHeight = 32;
};

// The fixture font, original size 10, line height 12 (every glyph 10 high,
// offset 2 down), on a 64 x 32 sheet:
//   'A' (0, 0)-(8, 10), b (1, 2), a (1, 0): takes 10 in a line
//   'B' (10, 0)-(16, 10), b (0, 2), a (2, 0): takes 8
//   ' ' (20, 0)-(24, 10), b (0, 2), a (0, 0): takes 4, drawn as a transparent box
//   'W' (30, 0)-(42, 10), b (0, 2), a (0, 0): takes 12
// and the kerning pair A, B of -1.
SBoxFont boxFont();
// The ".kfnt" document of the font, its sheet named textureFile.
std::string boxFontXml(const SBoxFont& font, const std::string& textureFile);
// Writes <baseName>.png and <baseName>.kfnt into the folder; answers the
// font file's path, empty when the sheet could not be written.
std::string writeBoxFont(const std::string& folder, const std::string& baseName, const SBoxFont& font = boxFont());

} // namespace korvix::test
