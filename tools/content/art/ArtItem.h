#pragma once

#include "common/DescriptionFile.h"

#include <string>
#include <vector>

namespace contenttools {

// One picture line of the art description, checked:
//   KIND ASSET.png size=WxH [fill=PALETTE] [label="TEXT"] [shape=NAME] [frames=N] [stage=N] [bold=yes]
//   map ASSET.png size=WxH [route="X,Y X,Y ..."]
struct SArtPoint
{
	int X = 0, Y = 0;
	bool operator==(const SArtPoint& other) const { return X == other.X && Y == other.Y; }
};

struct SArtItem
{
	DescriptionLine Line;
	std::string Kind;
	std::string Path;
	// empty for a picture kept as its own file (listed under "files")
	std::string Atlas;
	int Width = 0, Height = 0;
	std::string Fill;
	std::string Label;
	std::string Shape;
	int Frames = 1;
	int Stage = 1;
	double LabelSize = 0;
	bool Bold = false;
	// a map's islands, joined in this order by its route
	std::vector<SArtPoint> Route;
};

// A file the art tool writes for an item: the asset name the scenes use, and
// whether the atlas writer may trim its transparent border.
struct SArtOutput
{
	std::string Name;
	bool Trim = false;
	// which visual state or frame of the item it is
	int Variant = 0;
};

// The kinds the art tool draws.
const std::vector<std::string>& artKinds();
// Parses the lines of an art description: "atlas COLLECTION.xml" opens the
// collection the following pictures go into; "files" opens the pictures that
// stay files of their own (loaded whole, as a logo or the cursor is).
std::vector<SArtItem> readArtItems(const std::vector<DescriptionLine>& lines);
// The files an item makes, in order.
std::vector<SArtOutput> artOutputs(const SArtItem& item);

} // namespace contenttools
