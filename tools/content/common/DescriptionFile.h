#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace contenttools {

// A bad description line: what() reads "FILE:LINE: reason", the form every
// tool prints before it stops the build.
class DescriptionError : public std::runtime_error
{
public:
	DescriptionError(const std::string& file, int line, const std::string& reason);
};

// One line of a description file: a keyword, positional words and
// key=value attributes. Values may be quoted ("two words"), with \" and \\ inside.
class DescriptionLine
{
public:
	std::string File;
	int Number = 0;
	std::string Keyword;
	std::vector<std::string> Words;
	std::map<std::string, std::string> Attributes;

	// A DescriptionError naming this line.
	[[noreturn]] void fail(const std::string& reason) const;
	// Fails unless the line has exactly count positional words.
	void expectWords(size_t count) const;
	// Fails on an attribute whose name is not listed: a typo must not pass.
	void allowOnly(const std::vector<std::string>& names) const;

	bool has(const std::string& name) const { return Attributes.count(name) != 0; }
	std::string text(const std::string& name) const;
	std::string text(const std::string& name, const std::string& fallback) const;
	int integer(const std::string& name, int low, int high) const;
	int integer(const std::string& name, int low, int high, int fallback) const;
	double number(const std::string& name, double low, double high, double fallback) const;
	// "WxH" with both sides in [1, limit].
	void size(const std::string& name, int limit, int& width, int& height) const;
	// A path inside the output folder: relative, "/" separated, no "..".
	std::string assetPath(const std::string& value) const;
};

// Reads a whole description file: a line starting with "#" is a comment, blank
// lines are skipped.
// Throws DescriptionError for an unreadable file or a line that does not parse.
std::vector<DescriptionLine> readDescriptionFile(const std::string& path);
std::vector<DescriptionLine> parseDescription(const std::string& text, const std::string& fileName);

} // namespace contenttools
