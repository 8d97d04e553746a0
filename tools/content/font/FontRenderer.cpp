/*
 * Opens one font face through FreeType at a fixed pixel size and hands out its glyph bitmaps and
 * metrics in whole pixels. open() has to succeed first, since it makes the two handles that the
 * other methods read. Loading a glyph fills the face's single slot, so render() copies the bitmap
 * out before the next load replaces it.
 */
#include "font/FontRenderer.h"

#include <cmath>

namespace contenttools {

namespace {

// FreeType counts these metrics in 1/64 pixel: 680 / 64 = 10.625 becomes 11.
int wholePixels(FT_Pos value) { return static_cast<int>(std::lround(static_cast<double>(value) / 64.0)); }

} // namespace

FontRenderer::~FontRenderer()
{
	// The face goes first: closing the library also frees its faces, and FT_Done_Face would then
	// touch freed memory.
	if (Face)
		FT_Done_Face(Face);
	if (Library)
		FT_Done_FreeType(Library);
}

bool FontRenderer::open(const std::string& faceFile, int pixelSize, std::string& reason)
{
	if (FT_Init_FreeType(&Library) != 0) {
		reason = "FreeType does not start";
		return false;
	}
	if (FT_New_Face(Library, faceFile.c_str(), 0, &Face) != 0) {
		Face = nullptr;
		reason = "cannot open the face " + faceFile;
		return false;
	}
	if (FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
		reason = "the face " + faceFile + " has no size " + std::to_string(pixelSize);
		return false;
	}
	return true;
}

bool FontRenderer::hasGlyph(uint32_t code) const { return Face && FT_Get_Char_Index(Face, code) != 0; }

bool FontRenderer::render(uint32_t code, SRenderedGlyph& glyph) const
{
	if (!hasGlyph(code) || FT_Load_Char(Face, code, FT_LOAD_RENDER) != 0)
		return false;
	const FT_GlyphSlot slot = Face->glyph;
	const FT_Bitmap& bitmap = slot->bitmap;
	if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0)
		return false;
	glyph.Code = code;
	glyph.Width = static_cast<int>(bitmap.width);
	glyph.Height = static_cast<int>(bitmap.rows);
	glyph.Left = slot->bitmap_left;
	glyph.Top = slot->bitmap_top;
	glyph.Advance = wholePixels(slot->advance.x);
	glyph.Coverage.assign(size_t(glyph.Width) * size_t(glyph.Height), 0);
	for (int y = 0; y < glyph.Height; ++y) {
		// pitch is the step between rows in bytes and may exceed the width, while Coverage is
		// packed without padding.
		const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
		for (int x = 0; x < glyph.Width; ++x)
			glyph.Coverage[size_t(y) * size_t(glyph.Width) + size_t(x)] = row[x];
	}
	return true;
}

int FontRenderer::lineHeight() const { return Face ? wholePixels(Face->size->metrics.height) : 0; }

int FontRenderer::ascender() const { return Face ? wholePixels(Face->size->metrics.ascender) : 0; }

int FontRenderer::kerning(uint32_t first, uint32_t second) const
{
	if (!Face || !FT_HAS_KERNING(Face))
		return 0;
	FT_Vector delta{0, 0};
	if (FT_Get_Kerning(Face, FT_Get_Char_Index(Face, first), FT_Get_Char_Index(Face, second), FT_KERNING_DEFAULT,
	        &delta) != 0)
		return 0;
	return wholePixels(delta.x);
}

} // namespace contenttools
