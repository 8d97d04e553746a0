#pragma once

#include <SColor.h>
#include <string>
#include <vector>

namespace korvix::test {

// One solid rectangle of a sheet image, and the "t" entry naming it.
struct SAtlasRect
{
	std::string Name;
	int Left = 0;
	int Top = 0;
	int Right = 0;
	int Bottom = 0;
	irr::video::SColor Colour{255, 255, 255, 255};
	// "b" and "a"
	float OffsetX = 0.f;
	float OffsetY = 0.f;
	float MarginX = 0.f;
	float MarginY = 0.f;
	// "i"
	int Image = 0;
};

// A width x height PNG, transparent but for the rectangles (each solid in
// its colour, right and bottom edges excluded). False when it is not written.
bool writeSheetImage(const std::string& path, unsigned width, unsigned height, const std::vector<SAtlasRect>& rects);
// A collection document: one "a" per image file, one "t" per rectangle.
std::string atlasCollectionXml(const std::vector<std::string>& imageFiles, const std::vector<SAtlasRect>& rects);

// A ready collection in the folder: "sheet.png" (128 x 64) with
//   "ui/red.png"   (0, 0)-(16, 8) red, offset (1, 2), margin (3, 4)
//   "ui/green.png" (16, 0)-(48, 32) green
//   "ui/panel.png" (64, 0)-(128, 64) white with a 4 pixel blue border, a
//                  transparent hole (24, 24)-(40, 40) inside
// and "ui.atxc" naming them; answers the collection's path.
std::string writeUiAtlas(const std::string& folder);

} // namespace korvix::test
