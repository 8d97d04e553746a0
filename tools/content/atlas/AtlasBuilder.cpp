/*
 * Packs pictures into sheets and writes the XML that says where each one went. Pictures are
 * collected with add(); build() then trims them if asked, has their padded cells placed, and
 * copies the pixels into the sheets. The sheet numbers and positions it stores in the pictures are
 * what collectionFile() prints, so build() has to come first.
 */
#include "atlas/AtlasBuilder.h"

#include "common/SheetPacker.h"
#include "common/TextFiles.h"

#include <algorithm>
#include <filesystem>

namespace contenttools {

bool findOpaqueBox(const Picture& picture, int& left, int& top, int& width, int& height)
{
	// The box starts inside out, so the first visible pixel sets all four sides. maxX still at -1
	// means there was none, and the caller's values stay untouched.
	int minX = picture.width(), minY = picture.height(), maxX = -1, maxY = -1;
	picture.flush();
	for (int y = 0; y < picture.height(); ++y) {
		for (int x = 0; x < picture.width(); ++x) {
			if (picture.alpha(x, y) == 0)
				continue;
			minX = std::min(minX, x);
			maxX = std::max(maxX, x);
			minY = std::min(minY, y);
			maxY = std::max(maxY, y);
		}
	}
	if (maxX < 0)
		return false;
	left = minX;
	top = minY;
	// Both ends belong to the box: columns 3 to 7 are 5 wide.
	width = maxX - minX + 1;
	height = maxY - minY + 1;
	return true;
}

void AtlasBuilder::add(SAtlasPicture picture) { Pictures.push_back(std::move(picture)); }

void AtlasBuilder::build()
{
	std::vector<std::pair<int, int>> cells;
	for (SAtlasPicture& picture : Pictures) {
		const int w = picture.Pixels.width(), h = picture.Pixels.height();
		picture.KeepLeft = 0;
		picture.KeepTop = 0;
		picture.KeepWidth = w;
		picture.KeepHeight = h;
		// an empty picture keeps its frame: nothing would be left to place
		if (picture.Trim)
			findOpaqueBox(picture.Pixels, picture.KeepLeft, picture.KeepTop, picture.KeepWidth, picture.KeepHeight);
		// Offset, kept size and margin add up to the full size: a picture 64 wide with columns 10
		// to 49 kept has 10 + 40 + 14.
		picture.OffsetX = picture.KeepLeft;
		picture.OffsetY = picture.KeepTop;
		picture.MarginX = w - picture.KeepLeft - picture.KeepWidth;
		picture.MarginY = h - picture.KeepTop - picture.KeepHeight;
		cells.push_back({picture.KeepWidth + 2 * Padding, picture.KeepHeight + 2 * Padding});
	}
	SheetPacker packer(SheetLimit);
	if (!packer.pack(cells)) {
		for (size_t i = 0; i < cells.size(); ++i) {
			if (cells[i].first > SheetLimit || cells[i].second > SheetLimit)
				Pictures[i].Line.fail("the picture is larger than a sheet with its padding");
		}
	}
	// Sheets from an earlier build are dropped, so building again does not add to them.
	Sheets.clear();
	for (const auto& size : packer.sheets()) {
		Sheets.emplace_back(size.Width, size.Height);
		Sheets.back().flush();
	}
	for (size_t i = 0; i < Pictures.size(); ++i) {
		Pictures[i].Sheet = packer.placements()[i].Sheet;
		// The position points at the picture itself, not at the corner of its padded cell. It must
		// be set before composeSheet(), which writes around it.
		Pictures[i].X = packer.placements()[i].X + Padding;
		Pictures[i].Y = packer.placements()[i].Y + Padding;
		composeSheet(Sheets[size_t(Pictures[i].Sheet)], Pictures[i]);
	}
	for (const Picture& sheet : Sheets)
		sheet.markDirty();
}

void AtlasBuilder::composeSheet(Picture& sheet, const SAtlasPicture& picture) const
{
	picture.Pixels.flush();
	// the padding repeats the nearest edge pixel, so filtering at the edge sees the picture
	for (int y = -Padding; y < picture.KeepHeight + Padding; ++y) {
		// With 40 rows kept, y = -1 reads row 0 and y = 41 reads row 39. The kept size must be at
		// least 1, as clamp needs a valid range.
		const int sourceY = picture.KeepTop + std::clamp(y, 0, picture.KeepHeight - 1);
		for (int x = -Padding; x < picture.KeepWidth + Padding; ++x) {
			const int sourceX = picture.KeepLeft + std::clamp(x, 0, picture.KeepWidth - 1);
			sheet.setPixel(picture.X + x, picture.Y + y, picture.Pixels.pixel(sourceX, sourceY));
		}
	}
}

std::string AtlasBuilder::sheetFileName(size_t index) const
{
	// The stem drops the folder and the last extension: "ui/icons.xml" gives "icons_0.png" for
	// sheet 0.
	const std::filesystem::path name(CollectionName);
	return name.stem().string() + "_" + std::to_string(index) + ".png";
}

std::string AtlasBuilder::collectionFile() const
{
	std::string text = Utf8ByteOrderMark;
	text += "<?xml version=\"1.0\"?>\r\n<AtlasTextureCollection>\r\n";
	for (size_t i = 0; i < Sheets.size(); ++i)
		text += "\t<a f=\"" + escapeXml(sheetFileName(i)) + "\"/>\r\n";
	for (const SAtlasPicture& picture : Pictures) {
		// i counts the sheets in the order listed above. r holds left, top, right and bottom, the
		// last two just past the picture: X 2 and width 40 give a right of 42.
		text += "\t<t n=\"" + escapeXml(picture.Name) + "\" i=\"" + std::to_string(picture.Sheet) + "\" r=\"" +
		        std::to_string(picture.X) + "," + std::to_string(picture.Y) + "," +
		        std::to_string(picture.X + picture.KeepWidth) + "," + std::to_string(picture.Y + picture.KeepHeight) +
		        "\" b=\"" + std::to_string(picture.OffsetX) + ";" + std::to_string(picture.OffsetY) + "\" a=\"" +
		        std::to_string(picture.MarginX) + ";" + std::to_string(picture.MarginY) + "\"/>\r\n";
	}
	text += "</AtlasTextureCollection>\r\n";
	return text;
}

} // namespace contenttools
