#pragma once

#include "common/DescriptionFile.h"
#include "common/Picture.h"

#include <string>
#include <vector>

namespace contenttools {

// One picture of a collection: its asset name, its pixels and, once trimmed,
// the part kept and the offset b / margin a that restore its frame.
struct SAtlasPicture
{
	DescriptionLine Line;
	std::string Name;
	Picture Pixels;
	bool Trim = false;
	int KeepLeft = 0, KeepTop = 0, KeepWidth = 0, KeepHeight = 0;
	int Sheet = 0, X = 0, Y = 0;
	int OffsetX = 0, OffsetY = 0, MarginX = 0, MarginY = 0;
};

// Packs the pictures of one collection into sheets (at most 2048 a side), each
// picture with 2 pixels of padding filled by its own edge pixels, and writes
// the collection in the form the engine loads.
class AtlasBuilder
{
public:
	static constexpr int SheetLimit = 2048;
	static constexpr int Padding = 2;

	explicit AtlasBuilder(std::string collectionName) : CollectionName(std::move(collectionName)) {}

	void add(SAtlasPicture picture);
	// Trims, packs and composes the sheets.
	void build();

	const std::string& name() const { return CollectionName; }
	const std::vector<SAtlasPicture>& pictures() const { return Pictures; }
	const std::vector<Picture>& sheets() const { return Sheets; }
	// The sheet's file name, beside the collection file.
	std::string sheetFileName(size_t index) const;
	std::string collectionFile() const;

private:
	void composeSheet(Picture& sheet, const SAtlasPicture& picture) const;

	std::string CollectionName;
	std::vector<SAtlasPicture> Pictures;
	std::vector<Picture> Sheets;
};

// The opaque part of a picture: false when every pixel is transparent.
bool findOpaqueBox(const Picture& picture, int& left, int& top, int& width, int& height);

} // namespace contenttools
