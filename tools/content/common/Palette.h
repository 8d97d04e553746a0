#pragma once

#include "common/DescriptionFile.h"

#include <map>
#include <string>

namespace contenttools {

struct SColour
{
	double Red = 0, Green = 0, Blue = 0, Alpha = 1;

	// The same colour darkened by factor (0 black .. 1 unchanged).
	SColour shade(double factor) const { return {Red * factor, Green * factor, Blue * factor, Alpha}; }
};

// The one palette and the one set of proportions every picture is drawn from:
//   colour NAME #RRGGBB[AA]
//   measure NAME PIXELS
class Palette
{
public:
	static Palette read(const std::string& path);
	static Palette parse(const std::vector<DescriptionLine>& lines);

	// The entry a description line names; the line fails when there is none.
	SColour colour(const std::string& name, const DescriptionLine& askedBy) const;
	bool hasColour(const std::string& name) const { return Colours.count(name) != 0; }
	// The outline of a fill: NAME_outline when listed, else a darker shade.
	SColour outline(const std::string& fill, const DescriptionLine& askedBy) const;
	double measure(const std::string& name) const;

private:
	std::map<std::string, SColour> Colours;
	std::map<std::string, double> Measures;
	std::string File;
};

} // namespace contenttools
