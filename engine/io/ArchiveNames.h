#pragma once

#include "engine/io/FilePaths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korvix::io {

// Name order of the archives' sorted entries: bytes compared as signed 8-bit
// values, a prefix before the longer name.
bool isArchiveNameBefore(const std::string& a, const std::string& b);
// ASCII letters lowered; other bytes kept (independent of the locale).
std::string toLowerAscii(const std::string& text);
bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b);

// The index of the entry named name in entries sorted by isArchiveNameBefore,
// with the archive's ignore flags applied to the name asked; -1 when absent.
template <class TEntry>
int findSortedEntry(const std::vector<TEntry>& entries, const std::string& name, bool ignoreCase, bool ignorePaths)
{
	std::string asked = ignoreCase ? toLowerAscii(name) : name;
	if (ignorePaths)
		asked = getFileNamePart(asked);
	const auto found = std::lower_bound(entries.begin(), entries.end(), asked,
		[](const TEntry& entry, const std::string& value) { return isArchiveNameBefore(entry.Name, value); });
	if (found == entries.end() || found->Name != asked)
		return -1;
	return static_cast<int>(found - entries.begin());
}

} // namespace korvix::io
