/*
 * Collects the characters a font needs: a fixed Latin base plus whatever the text files of a
 * folder use. File bytes pass through decodeUtf8, and isShown filters the codes before they are
 * stored.
 */
#include "font/CharacterSet.h"

#include "common/TextFiles.h"

#include <filesystem>

namespace contenttools {

namespace {

bool isShown(uint32_t code)
{
	// controls, the byte-order mark and the replacement of broken text are never drawn
	return code >= 32 && code != 0x7F && !(code >= 0x80 && code < 0xA0) && code != 0xFEFF && code != 0xFFFD &&
	       code <= 0xFFFF && !(code >= 0xD800 && code < 0xE000);
}

} // namespace

CharacterSet::CharacterSet()
{
	for (uint32_t code = 32; code < 127; ++code)
		Codes.insert(code);
	for (uint32_t code = 0xA0; code <= 0xFF; ++code)
		Codes.insert(code);
}

bool CharacterSet::addTextFiles(const std::string& folder)
{
	namespace fs = std::filesystem;
	std::error_code error;
	// The error code replaces exceptions: a folder that cannot be opened ends the loop at once and
	// gives false.
	for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
		const std::string extension = it->path().extension().string();
		if (!it->is_regular_file(error) || (extension != ".xml" && extension != ".kscn"))
			continue;
		std::string bytes;
		if (readFile(it->path().string(), bytes))
			addText(bytes);
	}
	return !error;
}

void CharacterSet::addText(const std::string& utf8)
{
	for (uint32_t code : decodeUtf8(utf8)) {
		// TextCodes receives just the codes that were new to Codes, so the base characters from
		// the constructor do not appear in it.
		if (isShown(code) && Codes.insert(code).second)
			TextCodes.insert(code);
	}
}

} // namespace contenttools
