#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace contenttools {

// One glyph as FreeType renders it: coverage bytes, row by row.
struct SRenderedGlyph
{
	uint32_t Code = 0;
	int Width = 0, Height = 0;
	// from the pen position to the bitmap's left edge, and from the baseline up to its top
	int Left = 0, Top = 0;
	int Advance = 0;
	std::vector<uint8_t> Coverage;
};

// A face at one pixel size, hinted as FreeType does by default.
class FontRenderer
{
public:
	FontRenderer() = default;
	~FontRenderer();
	FontRenderer(const FontRenderer&) = delete;
	FontRenderer& operator=(const FontRenderer&) = delete;

	// false with a reason when the face cannot be opened or sized.
	bool open(const std::string& faceFile, int pixelSize, std::string& reason);

	bool hasGlyph(uint32_t code) const;
	bool render(uint32_t code, SRenderedGlyph& glyph) const;
	// Whole pixels, as the face's hinted size metrics give them.
	int lineHeight() const;
	int ascender() const;
	// Kerning of the pair in whole pixels, 0 when the face has none.
	int kerning(uint32_t first, uint32_t second) const;

private:
	FT_Library Library = nullptr;
	FT_Face Face = nullptr;
};

} // namespace contenttools
