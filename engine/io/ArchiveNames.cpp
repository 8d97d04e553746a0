/*
 * Compares and lowers archive entry names byte by byte, without regard to locale. The sort order
 * must match the one the entries were sorted by, or a binary search over them misses names.
 */
#include "engine/io/ArchiveNames.h"

namespace korvix::io {

bool isArchiveNameBefore(const std::string& a, const std::string& b)
{
	const size_t common = a.size() < b.size() ? a.size() : b.size();
	for (size_t i = 0; i < common; ++i) {
		// Signed, so bytes from 0x80 up sort before ASCII: 0xC3 is -61, ahead of 'A' at 65.
		const auto left = static_cast<signed char>(a[i]);
		const auto right = static_cast<signed char>(b[i]);
		if (left != right)
			return left < right;
	}
	return a.size() < b.size();
}

std::string toLowerAscii(const std::string& text)
{
	std::string lowered = text;
	for (char& c : lowered) {
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
	}
	return lowered;
}

bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b)
{
	return a.size() == b.size() && toLowerAscii(a) == toLowerAscii(b);
}

} // namespace korvix::io
