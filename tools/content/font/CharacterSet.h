#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace contenttools {

// The characters a font sheet holds: printable ASCII, the Latin-1 letters and
// signs, and every character of the hand-written text files (dictionary,
// scenes) below a folder. The engine's characters are 16 bits wide, so
// characters beyond them are left out.
class CharacterSet
{
public:
	CharacterSet();

	// Adds the characters of every ".xml" and ".kscn" file below the folder;
	// false when the folder cannot be listed.
	bool addTextFiles(const std::string& folder);
	void addText(const std::string& utf8);

	const std::set<uint32_t>& codes() const { return Codes; }
	// The characters that came from texts, beyond the fixed ones.
	const std::set<uint32_t>& textCodes() const { return TextCodes; }

private:
	std::set<uint32_t> Codes;
	std::set<uint32_t> TextCodes;
};

} // namespace contenttools
