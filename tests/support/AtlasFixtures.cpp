/*
 * Paints solid rectangles into a sheet image and builds the XML that names them, from rectangle
 * lists of one type. writeUiAtlas paints a longer list than it names, since some rectangles only
 * retouch pixels painted before them. It writes the image first, and the collection only once that
 * has succeeded.
 */
#include "tests/support/AtlasFixtures.h"

#include "engine/content/CImageRegistry.h"
#include "engine/core/CSmartPointer.h"
#include "tests/support/CTemporaryFolder.h"
#include "tests/support/ImageFixtures.h"

#include <IImage.h>
#include <fstream>

namespace korvix::test {

namespace {

// Left and top are included, right and bottom excluded: 16 to 48 fills 32 columns. Pixels off the
// image are skipped one by one, so a rectangle may hang over an edge, and an empty one paints
// nothing.
void fill(irr::video::IImage* image, int left, int top, int right, int bottom, irr::video::SColor colour)
{
	const irr::core::dimension2d<irr::u32> size = image->getDimension();
	for (int y = top; y < bottom; ++y)
		for (int x = left; x < right; ++x)
			if (x >= 0 && y >= 0 && static_cast<irr::u32>(x) < size.Width && static_cast<irr::u32>(y) < size.Height)
				image->setPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y), colour);
}

void writeText(const std::string& path, const std::string& text)
{
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	stream << text;
}

} // namespace

bool writeSheetImage(const std::string& path, unsigned width, unsigned height, const std::vector<SAtlasRect>& rects)
{
	auto image = CSmartPointer<irr::video::IImage>::adopt(getImageRegistry()->getImageFactory()->createImage(
		irr::video::ECF_A8R8G8B8, irr::core::dimension2d<irr::u32>(width, height)));
	// The rectangles need not cover the sheet, so every pixel first gets a known value with alpha
	// 0.
	fill(image.get(), 0, 0, static_cast<int>(width), static_cast<int>(height), irr::video::SColor(0, 0, 0, 0));
	// List order matters: a later rectangle replaces the pixels of an earlier one, alpha included,
	// which is how a transparent one cuts a hole.
	for (const SAtlasRect& rect : rects)
		fill(image.get(), rect.Left, rect.Top, rect.Right, rect.Bottom, rect.Colour);
	return writeImageFile(image.get(), path);
}

std::string atlasCollectionXml(const std::vector<std::string>& imageFiles, const std::vector<SAtlasRect>& rects)
{
	std::string xml = "<?xml version=\"1.0\"?>\n<AtlasTextureCollection>\n";
	for (const std::string& file : imageFiles)
		xml += "\t<a f=\"" + file + "\"/>\n";
	for (const SAtlasRect& rect : rects) {
		// The first UI rectangle gives r="0,0,16,8" and b="1.000000;2.000000", as to_string writes
		// floats with six decimals. Names go in unescaped, so they must hold no XML special
		// characters.
		xml += "\t<t n=\"" + rect.Name + "\" i=\"" + std::to_string(rect.Image) + "\" r=\"" +
			std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," + std::to_string(rect.Right) + "," +
			std::to_string(rect.Bottom) + "\" b=\"" + std::to_string(rect.OffsetX) + ";" +
			std::to_string(rect.OffsetY) + "\" a=\"" + std::to_string(rect.MarginX) + ";" +
			std::to_string(rect.MarginY) + "\"/>\n";
	}
	return xml + "</AtlasTextureCollection>\n";
}

std::string writeUiAtlas(const std::string& folder)
{
	const irr::video::SColor white(255, 255, 255, 255);
	const irr::video::SColor blue(255, 0, 0, 255);
	std::vector<SAtlasRect> rects = {
		{"ui/red.png", 0, 0, 16, 8, irr::video::SColor(255, 255, 0, 0), 1.f, 2.f, 3.f, 4.f},
		{"ui/green.png", 16, 0, 48, 32, irr::video::SColor(255, 0, 255, 0)},
		{"ui/panel.png", 64, 0, 128, 64, blue},
	};
	// the panel's inside and its hole are painted over its border colour
	std::vector<SAtlasRect> painted = rects;
	// From 68 to 124 inside 64 to 128 leaves 4 pixels of blue on each side. The hole starts at 88
	// - 64 = 24 within the panel. Both stay out of rects, so they get no entry.
	painted.push_back({"", 68, 4, 124, 60, white});
	painted.push_back({"", 88, 24, 104, 40, irr::video::SColor(0, 0, 0, 0)});
	if (!writeSheetImage(folder + "/sheet.png", 128, 64, painted))
		return std::string();
	writeText(folder + "/ui.atxc", atlasCollectionXml({"sheet.png"}, rects));
	return folder + "/ui.atxc";
}

} // namespace korvix::test
