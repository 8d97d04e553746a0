#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvix::test {

struct SToolRun
{
	int Status = -1;
	// standard output and error together
	std::string Output;
};

// Runs a content tool with the arguments (each quoted), waiting for it.
SToolRun runContentTool(const std::string& program, const std::vector<std::string>& arguments);

// The attributes of every element of that name in an XML file, read with the
// engine's own reader.
std::vector<std::map<std::wstring, std::wstring>> readXmlElements(const std::string& path, const std::wstring& name);

// Up to four integers of an "r" or "b"/"a" value (any other character separates).
std::vector<int> readIntegers(const std::wstring& text);

} // namespace korvix::test
