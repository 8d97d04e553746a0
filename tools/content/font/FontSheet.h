#pragma once

#include "common/Picture.h"
#include "font/FontRenderer.h"

#include <set>
#include <string>
#include <vector>

namespace contenttools {

// A glyph's place in the font file: its rectangle on the sheet and the offset
// b and margin a that frame it, so that b.x + width + a.x is the advance and
// b.y + height + a.y the line height.
struct SFontGlyph
{
	uint32_t Code = 0;
	int Left = 0, Top = 0, Right = 0, Bottom = 0;
	int OffsetX = 0, OffsetY = 0, MarginX = 0, MarginY = 0;
};

struct SKerningPair
{
	uint32_t First = 0, Second = 0;
	int Amount = 0;
};

// One font at one size: its glyphs packed on one sheet of white glyphs whose
// alpha is the coverage, 2 pixels apart, and the ".kfnt" text naming the sheet.
class FontSheet
{
public:
	// false with a reason when the glyphs do not fit on one sheet.
	bool build(const FontRenderer& renderer, const std::set<uint32_t>& codes, int pixelSize, std::string& reason);

	const Picture& sheet() const { return Sheet; }
	const std::vector<SFontGlyph>& glyphs() const { return Glyphs; }
	const std::vector<SKerningPair>& kerning() const { return Kerning; }
	std::string fontFile(const std::string& sheetFileName) const;

private:
	Picture Sheet;
	std::vector<SFontGlyph> Glyphs;
	std::vector<SKerningPair> Kerning;
	int PixelSize = 0;
};

} // namespace contenttools
