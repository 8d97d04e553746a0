/*
 * Reads the picture lines of an art description into checked items and works out which files each
 * one makes. readArtItems walks the lines in order, remembers the open destination (an atlas or
 * the plain files) and stamps it on the pictures that follow. Options are checked against the
 * kind, and a broken rule goes to the line's own fail, which the code relies on not to return.
 * Before an item is kept, artOutputs lists its file names so that a name already taken is caught.
 */
#include "art/ArtItem.h"

#include "art/ShapePainter.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace contenttools {

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
	// The size test comes first: with a shorter text the unsigned subtraction would wrap round to
	// a huge position.
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string joined(const std::vector<std::string>& names)
{
	std::string text;
	for (const std::string& name : names)
		text += (text.empty() ? "" : ", ") + name;
	return text;
}

// pictures meant to be stretched or cropped keep their frame: a sprite's stretch ignores margin a
bool isTrimmed(const std::string& kind)
{
	return kind == "icon" || kind == "sprite" || kind == "series" || kind == "particle" || kind == "building";
}

const std::vector<std::string>& buildingShapes()
{
	static const std::vector<std::string> names = {"hotel", "tent", "kiosk", "pool", "lighthouse", "lot", "statue", "garden", "factory", "office"};
	return names;
}

// "X,Y X,Y ...": whole numbers inside the picture, at most a map's worth of stops.
std::vector<SArtPoint> readRoute(const DescriptionLine& line, int width, int height)
{
	constexpr size_t MaximumStops = 64;
	std::vector<SArtPoint> route;
	const std::string text = line.text("route");
	size_t at = 0;
	while (at < text.size()) {
		if (text[at] == ' ') {
			++at;
			continue;
		}
		// For the last stop find gives npos, the largest size_t, and min turns that into the end
		// of the text.
		const size_t end = std::min(text.find(' ', at), text.size());
		const std::string stop = text.substr(at, end - at);
		SArtPoint point;
		char rest = 0;
		// The trailing %c catches leftovers: "10,20" converts two values and passes, while
		// "10,20x" or "10,20,30" converts three and is refused.
		if (std::sscanf(stop.c_str(), "%d,%d%c", &point.X, &point.Y, &rest) != 2)
			line.fail("a route stop is X,Y: " + stop);
		if (point.X < 0 || point.X >= width || point.Y < 0 || point.Y >= height)
			line.fail("the route stop " + stop + " is outside the picture");
		// Tested before the push, so the 64th stop is still taken and the 65th refused.
		if (route.size() == MaximumStops)
			line.fail("a route has at most " + std::to_string(MaximumStops) + " stops");
		route.push_back(point);
		at = end;
	}
	if (route.empty())
		line.fail("a route names at least one stop");
	return route;
}

} // namespace

const std::vector<std::string>& artKinds()
{
	static const std::vector<std::string> kinds = {"panel", "button", "checkbox", "track", "fill", "knob", "icon",
		"sprite", "series", "particle", "background", "building", "map", "logo"};
	return kinds;
}

std::vector<SArtItem> readArtItems(const std::vector<DescriptionLine>& lines)
{
	std::vector<SArtItem> items;
	std::string atlas;
	bool files = false, filesOpened = false;
	std::set<std::string> names, atlases;
	for (const DescriptionLine& line : lines) {
		if (line.Keyword == "files") {
			line.expectWords(0);
			line.allowOnly({});
			if (filesOpened)
				line.fail("\"files\" is opened twice; list the pictures of their own together");
			// A files line clears the atlas and an atlas line switches files off, so at most one
			// destination is open at a time; filesOpened stays set to catch a second files line.
			files = filesOpened = true;
			atlas.clear();
			continue;
		}
		if (line.Keyword == "atlas") {
			files = false;
			line.expectWords(1);
			line.allowOnly({});
			atlas = line.assetPath(line.Words[0]);
			if (!endsWith(atlas, ".xml"))
				line.fail("an atlas collection file ends in \".xml\": " + atlas);
			if (!atlases.insert(atlas).second)
				line.fail("the atlas " + atlas + " is opened twice; list its pictures together");
			continue;
		}
		const auto& kinds = artKinds();
		if (std::find(kinds.begin(), kinds.end(), line.Keyword) == kinds.end())
			line.fail("unknown kind \"" + line.Keyword + "\" (atlas, files, " + joined(kinds) + ")");
		if (atlas.empty() && !files)
			line.fail("a picture before the first \"atlas\" or \"files\" line");
		line.expectWords(1);
		line.allowOnly({"size", "fill", "label", "shape", "frames", "stage", "labelsize", "bold", "route"});
		SArtItem item;
		item.Line = line;
		item.Kind = line.Keyword;
		item.Atlas = atlas;
		item.Path = line.assetPath(line.Words[0]);
		// artOutputs cuts four characters off the path, so this ending has to be certain before it
		// is called.
		if (!endsWith(item.Path, ".png"))
			line.fail("a picture ends in \".png\": " + item.Path);
		line.size("size", 2048 - 4, item.Width, item.Height);
		item.Fill = line.text("fill", item.Kind == "background" || item.Kind == "map" ? "sea" : "sand");
		item.Label = line.text("label", "");
		item.LabelSize = line.number("labelsize", 12, 96, item.Kind == "button" ? 18 : 14);
		const std::string bold = line.text("bold", "no");
		if (bold != "yes" && bold != "no")
			line.fail("\"bold\" is yes or no: " + bold);
		item.Bold = bold == "yes";
		if (item.Kind == "sprite" || item.Kind == "series" || item.Kind == "icon" || item.Kind == "logo") {
			item.Shape = line.text("shape");
			if (!ShapePainter::isShape(item.Shape))
				line.fail("unknown shape \"" + item.Shape + "\" (" + joined(ShapePainter::shapeNames()) + ")");
		} else if (item.Kind == "building") {
			item.Shape = line.text("shape");
			const auto& shapes = buildingShapes();
			if (std::find(shapes.begin(), shapes.end(), item.Shape) == shapes.end())
				line.fail("unknown building \"" + item.Shape + "\" (" + joined(shapes) + ")");
			item.Stage = line.integer("stage", 1, 5);
		} else if (item.Kind == "background" && line.has("shape")) {
			item.Shape = line.text("shape");
			if (item.Shape != "resort")
				line.fail("unknown background \"" + item.Shape + "\" (resort)");
		} else if (line.has("shape")) {
			line.fail("\"" + item.Kind + "\" takes no shape");
		}
		if (item.Kind == "series") {
			item.Frames = line.integer("frames", 2, 999);
			const std::string base = item.Path.substr(0, item.Path.size() - 4);
			// Frame numbers follow the name directly: "wave1.png" would give "wave10001.png" as
			// its first frame.
			if (!base.empty() && base.back() >= '0' && base.back() <= '9')
				line.fail("a series name must not end in a digit: its frames are numbered after it");
		} else if (line.has("frames")) {
			line.fail("only a series has frames");
		}
		if (item.Kind != "building" && line.has("stage"))
			line.fail("only a building has a stage");
		// The stops are checked against the picture's size, so the size has to be read before
		// this.
		if (item.Kind == "map" && line.has("route"))
			item.Route = readRoute(line, item.Width, item.Height);
		else if (line.has("route"))
			line.fail("only a map has a route");
		// Names are compared as they will be written, across atlases and plain files alike: a
		// button "ok.png" makes "ok_hover.png" and so collides with a panel of that name. Frames
		// must be set by now, since it decides how many names a series has.
		for (const SArtOutput& output : artOutputs(item)) {
			if (!names.insert(output.Name).second)
				line.fail("the picture " + output.Name + " is made twice");
		}
		items.push_back(item);
	}
	return items;
}

// Variant follows the numbering ArtPainter::paint expects: 0 to 3 for a button in the order of the
// states below, 1 for a ticked checkbox, and the frame counted from 0 for a series.
std::vector<SArtOutput> artOutputs(const SArtItem& item)
{
	const std::string base = item.Path.substr(0, item.Path.size() - 4);
	const bool trim = isTrimmed(item.Kind);
	std::vector<SArtOutput> outputs;
	if (item.Kind == "button") {
		const char* states[] = {"normal", "hover", "pressed", "disabled"};
		for (int i = 0; i < 4; ++i)
			outputs.push_back({base + "_" + states[i] + ".png", trim, i});
	} else if (item.Kind == "checkbox") {
		outputs.push_back({base + "_off.png", trim, 0});
		outputs.push_back({base + "_on.png", trim, 1});
	} else if (item.Kind == "series") {
		for (int i = 0; i < item.Frames; ++i) {
			char number[16];
			// File numbers start at 1 while Variant starts at 0: variant 0 of "wave.png" is
			// "wave0001.png".
			std::snprintf(number, sizeof number, "%04d", i + 1);
			outputs.push_back({base + number + ".png", trim, i});
		}
	} else {
		outputs.push_back({item.Path, trim, 0});
	}
	return outputs;
}

} // namespace contenttools
