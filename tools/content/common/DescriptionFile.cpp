/*
 * Splits description text into lines of keyword, words and attributes, and gives the tools checked
 * access to them. Text goes from readDescriptionFile through parseDescription, which pulls tokens
 * one at a time and sorts them into a DescriptionLine. The accessors then convert the stored
 * strings on request. Each line carries its file name and number, so a failure at either stage is
 * thrown by fail() with the place it came from. Values stay plain strings until asked for, so a
 * malformed number is noticed only when a tool reads it.
 */
#include "common/DescriptionFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace contenttools {

// Errors that concern a whole file rather than one of its lines pass 0 as the line.
DescriptionError::DescriptionError(const std::string& file, int line, const std::string& reason)
	: std::runtime_error(file + ":" + std::to_string(line) + ": " + reason)
{
}

void DescriptionLine::fail(const std::string& reason) const { throw DescriptionError(File, Number, reason); }

void DescriptionLine::expectWords(size_t count) const
{
	if (Words.size() != count)
		fail("\"" + Keyword + "\" takes " + std::to_string(count) + " name(s), found " + std::to_string(Words.size()));
}

void DescriptionLine::allowOnly(const std::vector<std::string>& names) const
{
	for (const auto& attribute : Attributes) {
		bool known = false;
		for (const std::string& name : names)
			known = known || name == attribute.first;
		if (!known)
			fail("unknown attribute \"" + attribute.first + "\" for \"" + Keyword + "\"");
	}
}

std::string DescriptionLine::text(const std::string& name) const
{
	const auto found = Attributes.find(name);
	// fail() does not return, so found is valid when it is dereferenced below.
	if (found == Attributes.end())
		fail("missing attribute \"" + name + "\"");
	return found->second;
}

std::string DescriptionLine::text(const std::string& name, const std::string& fallback) const
{
	const auto found = Attributes.find(name);
	return found == Attributes.end() ? fallback : found->second;
}

// The whole value must be a decimal number within low..high, both included. The range is checked
// on the long, before the cast, so the int holds the same value.
int DescriptionLine::integer(const std::string& name, int low, int high) const
{
	const std::string value = text(name);
	char* end = nullptr;
	// strtol reports overflow only through errno and does not clear it on success, so a stale
	// value would reject a good number.
	errno = 0;
	const long parsed = std::strtol(value.c_str(), &end, 10);
	if (value.empty() || *end != '\0' || errno != 0)
		fail("\"" + name + "\" is not a whole number: " + value);
	if (parsed < low || parsed > high)
		fail("\"" + name + "\" is " + value + ", outside " + std::to_string(low) + ".." + std::to_string(high));
	return static_cast<int>(parsed);
}

// The fallback is returned as given, without the range check.
int DescriptionLine::integer(const std::string& name, int low, int high, int fallback) const
{
	return has(name) ? integer(name, low, high) : fallback;
}

double DescriptionLine::number(const std::string& name, double low, double high, double fallback) const
{
	if (!has(name))
		return fallback;
	const std::string value = text(name);
	std::istringstream stream(value);
	// The classic locale keeps "." as the decimal point whatever the machine is set to.
	stream.imbue(std::locale::classic());
	double parsed = 0;
	stream >> parsed;
	// Reaching the end of the stream proves that the whole value was used: "0.5" passes, while
	// "0,5" stops at the comma and fails.
	if (value.empty() || stream.fail() || !stream.eof())
		fail("\"" + name + "\" is not a number: " + value);
	if (parsed < low || parsed > high)
		fail("\"" + name + "\" is " + value + ", outside the range it may take");
	return parsed;
}

// Splits at the first "x": in "128x64" it is at index 3, so the first strtol must stop exactly
// there and the second, started at index 4, must stop at the end of the text. width and height are
// assigned before the range check, so they mean something only when the call returns.
void DescriptionLine::size(const std::string& name, int limit, int& width, int& height) const
{
	const std::string value = text(name);
	const size_t x = value.find('x');
	char* end = nullptr;
	// Needs at least one character on each side of the "x"; "x64" and "128x" fail here.
	bool good = x != std::string::npos && x > 0 && x + 1 < value.size();
	if (good) {
		width = static_cast<int>(std::strtol(value.c_str(), &end, 10));
		good = end == value.c_str() + x;
		height = static_cast<int>(std::strtol(value.c_str() + x + 1, &end, 10));
		good = good && *end == '\0';
	}
	if (!good)
		fail("\"" + name + "\" must read WIDTHxHEIGHT: " + value);
	if (width < 1 || height < 1 || width > limit || height > limit)
		fail("\"" + name + "\" " + value + " is outside 1.." + std::to_string(limit));
}

std::string DescriptionLine::assetPath(const std::string& value) const
{
	if (value.empty() || value[0] == '/' || value.find('\\') != std::string::npos)
		fail("not a relative \"/\" path: " + value);
	std::istringstream parts(value);
	std::string part;
	while (std::getline(parts, part, '/')) {
		if (part.empty() || part == "." || part == "..")
			fail("path with an empty, \".\" or \"..\" part: " + value);
	}
	// getline yields no empty last part for "a/b/", so the loop accepts it and the trailing slash
	// needs its own test.
	if (value.back() == '/')
		fail("path ends in \"/\": " + value);
	return value;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next token from position; a quoted part runs to its closing quote.
bool nextToken(const DescriptionLine& line, const std::string& text, size_t& position, std::string& token)
{
	while (position < text.size() && isBlank(text[position]))
		++position;
	if (position >= text.size())
		return false;
	token.clear();
	// Quotes may open and close inside a token and are dropped from it, so file="my picture.png"
	// becomes the single token file=my picture.png.
	bool quoted = false;
	for (; position < text.size(); ++position) {
		const char c = text[position];
		if (quoted) {
			// A backslash escapes just a quote or another backslash; before any other character it
			// stays in the token as written.
			if (c == '\\' && position + 1 < text.size() && (text[position + 1] == '"' || text[position + 1] == '\\')) {
				token += text[++position];
			} else if (c == '"') {
				quoted = false;
			} else {
				token += c;
			}
		} else if (c == '"') {
			quoted = true;
		} else if (isBlank(c)) {
			break;
		} else {
			token += c;
		}
	}
	if (quoted)
		line.fail("a quote is not closed");
	return true;
}

} // namespace

// The first token of a line becomes its keyword; later ones are attributes if they contain "=" and
// words otherwise. Words keep their order, while attributes are kept by name and may appear once
// each.
std::vector<DescriptionLine> parseDescription(const std::string& text, const std::string& fileName)
{
	std::vector<DescriptionLine> lines;
	std::istringstream stream(text);
	std::string raw;
	int number = 0;
	while (std::getline(stream, raw)) {
		// Blank and comment lines are counted too, so the number in an error matches the one an
		// editor shows. File and Number are set before tokenizing because nextToken may already
		// fail with this line.
		++number;
		DescriptionLine line;
		line.File = fileName;
		line.Number = number;
		// a comment is a whole line: "#" also starts colours
		const size_t first = raw.find_first_not_of(" \t\r");
		const std::string content = first != std::string::npos && raw[first] == '#' ? std::string() : raw;
		size_t position = 0;
		std::string token;
		while (nextToken(line, content, position, token)) {
			if (line.Keyword.empty()) {
				line.Keyword = token;
				continue;
			}
			// The split is at the first "=", so "a=b=c" gives the name "a" and the value "b=c".
			const size_t equals = token.find('=');
			if (equals == std::string::npos) {
				line.Words.push_back(token);
			} else {
				const std::string name = token.substr(0, equals);
				if (name.empty())
					line.fail("an attribute without a name: " + token);
				if (line.Attributes.count(name))
					line.fail("attribute \"" + name + "\" given twice");
				line.Attributes[name] = token.substr(equals + 1);
			}
		}
		if (!line.Keyword.empty())
			lines.push_back(line);
	}
	return lines;
}

std::vector<DescriptionLine> readDescriptionFile(const std::string& path)
{
	// Binary mode leaves the "\r" of Windows line ends in the text; isBlank then treats it as a
	// separator.
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		throw DescriptionError(path, 0, "cannot read the file");
	std::ostringstream text;
	text << stream.rdbuf();
	return parseDescription(text.str(), path);
}

} // namespace contenttools
