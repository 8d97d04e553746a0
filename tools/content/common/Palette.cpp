/*
 * Reads named colours and measures from a description and answers lookups by name. read() parses
 * the file into two maps, one for each keyword, and remembers the path for later messages. Colours
 * are held as fractions from 0 to 1. A missing colour is reported against the description line
 * that asked for it, a missing measure against the palette file itself.
 */
#include "common/Palette.h"

#include <cstdlib>

namespace contenttools {

namespace {

// The value of one hexadecimal digit in either case, or -1 for another character.
int hexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Takes two digits per channel and divides by 255: "#FF8000" gives 1, about 0.502 and 0. The
// length test comes first, so text[i + 1] exists in each step of the loop.
SColour parseColour(const DescriptionLine& line, const std::string& text)
{
	if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
		line.fail("a colour reads #RRGGBB or #RRGGBBAA: " + text);
	// Alpha starts at 255, so the six-digit form is opaque.
	double channels[4] = {0, 0, 0, 255};
	for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
		const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
		if (high < 0 || low < 0)
			line.fail("not a hexadecimal colour: " + text);
		channels[k] = high * 16 + low;
	}
	return {channels[0] / 255, channels[1] / 255, channels[2] / 255, channels[3] / 255};
}

// the outline is this much darker than its fill
constexpr double OutlineShade = 0.78;

} // namespace

Palette Palette::read(const std::string& path)
{
	Palette palette = parse(readDescriptionFile(path));
	// parse() does not know the path, so a palette made by parse() alone has an empty file name in
	// its measure errors.
	palette.File = path;
	return palette;
}

Palette Palette::parse(const std::vector<DescriptionLine>& lines)
{
	Palette palette;
	for (const DescriptionLine& line : lines) {
		line.allowOnly({});
		// Both keywords take a name and a value, so Words[0] and Words[1] can be read without
		// further tests.
		line.expectWords(2);
		const std::string& name = line.Words[0];
		if (line.Keyword == "colour") {
			if (palette.Colours.count(name))
				line.fail("colour \"" + name + "\" is listed twice");
			palette.Colours[name] = parseColour(line, line.Words[1]);
		} else if (line.Keyword == "measure") {
			char* end = nullptr;
			const double value = std::strtod(line.Words[1].c_str(), &end);
			if (*end != '\0' || value < 0 || value > 4096)
				line.fail("a measure is a number of pixels: " + line.Words[1]);
			palette.Measures[name] = value;
		} else {
			line.fail("unknown keyword \"" + line.Keyword + "\" (colour, measure)");
		}
	}
	return palette;
}

SColour Palette::colour(const std::string& name, const DescriptionLine& askedBy) const
{
	const auto found = Colours.find(name);
	if (found == Colours.end())
		askedBy.fail("the palette has no colour \"" + name + "\"");
	return found->second;
}

SColour Palette::outline(const std::string& fill, const DescriptionLine& askedBy) const
{
	const auto found = Colours.find(fill + "_outline");
	return found != Colours.end() ? found->second : colour(fill, askedBy).shade(OutlineShade);
}

double Palette::measure(const std::string& name) const
{
	const auto found = Measures.find(name);
	if (found == Measures.end())
		throw DescriptionError(File, 0, "the palette has no measure \"" + name + "\"");
	return found->second;
}

} // namespace contenttools
