/*
 * Turns a set of characters into one glyph sheet and the XML text that describes it. build()
 * renders the characters, packs and draws those that have pixels, then derives offsets, margins
 * and kerning from the metrics. fontFile() only formats what build() stored, so it comes second.
 * The packer sees the drawn glyphs alone; the list of their indices leads each placement back to
 * its glyph, and blanks stay in the font without taking room on the sheet.
 */
#include "font/FontSheet.h"

#include "common/SheetPacker.h"
#include "common/TextFiles.h"

namespace contenttools {

namespace {

// the largest sheet a driver is sure to take
constexpr int SheetLimit = 2048;
// glyphs lie this far from their neighbours (half of it from the sheet's edges)
constexpr int Gap = 2;

} // namespace

bool FontSheet::build(const FontRenderer& renderer, const std::set<uint32_t>& codes, int pixelSize, std::string& reason)
{
	PixelSize = pixelSize;
	Glyphs.clear();
	Kerning.clear();
	const int lineHeight = renderer.lineHeight();
	const int ascender = renderer.ascender();

	std::vector<SRenderedGlyph> rendered;
	for (uint32_t code : codes) {
		SRenderedGlyph glyph;
		// A character the face cannot render is left out of the font; the build goes on without
		// it.
		if (renderer.render(code, glyph))
			rendered.push_back(std::move(glyph));
	}
	std::vector<std::pair<int, int>> cells;
	std::vector<size_t> drawn;
	for (size_t i = 0; i < rendered.size(); ++i) {
		if (rendered[i].Width > 0 && rendered[i].Height > 0) {
			// Each cell is larger than its glyph by Gap, and the glyph is drawn Gap / 2 inside it,
			// so glyphs in touching cells are 1 + 1 = 2 pixels apart.
			cells.push_back({rendered[i].Width + Gap, rendered[i].Height + Gap});
			drawn.push_back(i);
		}
	}
	SheetPacker packer(SheetLimit);
	if (!packer.pack(cells) || packer.sheets().size() > 1) {
		reason = "the glyphs do not fit on one sheet of " + std::to_string(SheetLimit) + " pixels";
		return false;
	}
	const int width = packer.sheets().empty() ? 1 : packer.sheets()[0].Width;
	const int height = packer.sheets().empty() ? 1 : packer.sheets()[0].Height;
	Sheet = Picture(width, height);
	Sheet.flush();

	std::vector<SFontGlyph> placed(rendered.size());
	for (size_t k = 0; k < drawn.size(); ++k) {
		const SRenderedGlyph& glyph = rendered[drawn[k]];
		const int x = packer.placements()[k].X + Gap / 2;
		const int y = packer.placements()[k].Y + Gap / 2;
		for (int row = 0; row < glyph.Height; ++row) {
			for (int column = 0; column < glyph.Width; ++column) {
				// white, premultiplied: every channel is the coverage
				const uint32_t a = glyph.Coverage[size_t(row) * size_t(glyph.Width) + size_t(column)];
				Sheet.setPixel(x + column, y + row, a << 24 | a << 16 | a << 8 | a);
			}
		}
		placed[drawn[k]].Left = x;
		placed[drawn[k]].Top = y;
	}
	Sheet.markDirty();

	for (size_t i = 0; i < rendered.size(); ++i) {
		const SRenderedGlyph& glyph = rendered[i];
		SFontGlyph out = placed[i];
		out.Code = glyph.Code;
		if (glyph.Width > 0 && glyph.Height > 0) {
			out.Right = out.Left + glyph.Width;
			out.Bottom = out.Top + glyph.Height;
			out.OffsetX = glyph.Left;
			// Top counts up from the baseline, OffsetY down from the top of the line: ascender 15
			// and Top 11 give 4. With a line height of 20 and a glyph 11 high, MarginY is 20 - 4 -
			// 11 = 5. A margin turns negative where the glyph reaches beyond its advance or line.
			out.OffsetY = ascender - glyph.Top;
			out.MarginX = glyph.Advance - glyph.Left - glyph.Width;
			out.MarginY = lineHeight - out.OffsetY - glyph.Height;
		} else {
			// a blank (the space): an empty rectangle, its advance as the margin
			out.MarginX = glyph.Advance;
			out.MarginY = lineHeight;
		}
		Glyphs.push_back(out);
	}
	// Order matters in a pair (AV is not VA), so each glyph is tried with each: 200 glyphs make
	// 40,000 lookups.
	for (const SFontGlyph& first : Glyphs) {
		for (const SFontGlyph& second : Glyphs) {
			const int amount = renderer.kerning(first.Code, second.Code);
			if (amount != 0)
				Kerning.push_back({first.Code, second.Code, amount});
		}
	}
	return true;
}

std::string FontSheet::fontFile(const std::string& sheetFileName) const
{
	std::string text = Utf8ByteOrderMark;
	text += "<?xml version=\"1.0\"?>\r\n<Font Type=\"Bitmap\">\r\n\t<Properties>\r\n";
	text += "\t\t<float Name=\"OriginalSize\" Value=\"" + std::to_string(PixelSize) + "\"/>\r\n";
	text += "\t</Properties>\r\n";
	text += "\t<Texture Filename=\"" + escapeXml(sheetFileName) + "\"/>\r\n";
	for (const SFontGlyph& glyph : Glyphs) {
		text += "\t<c c=\"" + escapeXml(encodeUtf8(glyph.Code)) + "\" r=\"" + std::to_string(glyph.Left) + "," +
		        std::to_string(glyph.Top) + "," + std::to_string(glyph.Right) + "," + std::to_string(glyph.Bottom) +
		        "\" b=\"" + std::to_string(glyph.OffsetX) + ";" + std::to_string(glyph.OffsetY) + "\" a=\"" +
		        std::to_string(glyph.MarginX) + ";" + std::to_string(glyph.MarginY) + "\" i=\"0\"/>\r\n";
	}
	for (const SKerningPair& pair : Kerning) {
		text += "\t<k c=\"" + escapeXml(encodeUtf8(pair.First) + encodeUtf8(pair.Second)) + "\" k=\"" +
		        std::to_string(pair.Amount) + "\"/>\r\n";
	}
	text += "</Font>\r\n";
	return text;
}

} // namespace contenttools
