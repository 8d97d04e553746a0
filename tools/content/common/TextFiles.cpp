/*
 * Holds the text helpers for the tools' files: XML escaping, conversion between UTF-8 and code
 * points, whole-file reading and writing, and number formatting. The functions share no state and
 * can be called in any order. File errors are reported by a false result, broken UTF-8 by a
 * replacement code.
 */
#include "common/TextFiles.h"

#include "common/Picture.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace contenttools {

// The extern declaration in the header gives this constant external linkage; a const without it
// would be private to this source.
const char* const Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Works byte by byte, since the bytes of a multi-byte UTF-8 character are all 0x80 or above and
// match no case. Line breaks become references because an XML reader turns a raw one in an
// attribute into a space.
std::string escapeXml(const std::string& utf8)
{
	std::string out;
	for (char c : utf8) {
		switch (c) {
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		case '\'': out += "&apos;"; break;
		case '\r': out += "&#xD;"; break;
		case '\n': out += "&#xA;"; break;
		default: out += c;
		}
	}
	return out;
}

// The lead byte gives the length and the top bits; each following byte adds six more. C3 A9 gives
// 3 << 6 | 0x29 = 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
	std::vector<uint32_t> codes;
	for (size_t i = 0; i < text.size();) {
		const auto lead = static_cast<unsigned char>(text[i]);
		size_t length = 1;
		uint32_t code = lead;
		if (lead >= 0xF0 && lead < 0xF8) {
			length = 4;
			code = lead & 0x07;
		} else if (lead >= 0xE0 && lead < 0xF0) {
			length = 3;
			code = lead & 0x0F;
		} else if (lead >= 0xC0 && lead < 0xE0) {
			length = 2;
			code = lead & 0x1F;
		} else if (lead >= 0x80) {
			codes.push_back(0xFFFD);
			++i;
			continue;
		}
		bool good = i + length <= text.size();
		for (size_t k = 1; good && k < length; ++k) {
			const auto next = static_cast<unsigned char>(text[i + k]);
			good = (next & 0xC0) == 0x80;
			code = code << 6 | (next & 0x3F);
		}
		codes.push_back(good ? code : 0xFFFD);
		// After a broken sequence just one byte is skipped, so a valid character right behind it
		// is still read.
		i += good ? length : 1;
	}
	return codes;
}

// The reverse of decodeUtf8 for one code: 0xE9 becomes C3 A9. The range of code is not checked.
std::string encodeUtf8(uint32_t code)
{
	std::string out;
	if (code < 0x80) {
		out += char(code);
	} else if (code < 0x800) {
		out += char(0xC0 | (code >> 6));
		out += char(0x80 | (code & 0x3F));
	} else if (code < 0x10000) {
		out += char(0xE0 | (code >> 12));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	} else {
		out += char(0xF0 | (code >> 18));
		out += char(0x80 | ((code >> 12) & 0x3F));
		out += char(0x80 | ((code >> 6) & 0x3F));
		out += char(0x80 | (code & 0x3F));
	}
	return out;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
	if (!makeParentFolders(path))
		return false;
	std::ofstream stream(path, std::ios::binary | std::ios::trunc);
	stream.write(bytes.data(), std::streamsize(bytes.size()));
	return bool(stream);
}

// Leaves bytes untouched when the file cannot be opened.
bool readFile(const std::string& path, std::string& bytes)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return false;
	std::ostringstream text;
	text << stream.rdbuf();
	bytes = text.str();
	return true;
}

std::string formatNumber(double value)
{
	std::ostringstream stream;
	stream.imbue(std::locale::classic());
	// Six significant digits: a third is written as 0.333333.
	stream.precision(6);
	stream << value;
	return stream.str();
}

} // namespace contenttools
