/*
 * Finds the real spelling of a path on a disk that tells upper from lower case. The path as given
 * is tried first with one stat; only when that fails is it walked segment by segment, a missing
 * segment being replaced by a folder entry that matches it ignoring case. The walk gives up at the
 * first segment without a match.
 */
#include "engine/io/DiskLookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace korvix::io {

namespace {

bool entryExists(const std::string& path)
{
	struct stat info;
	return stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals segment ignoring case; empty when none.
std::string findIgnoringCase(const std::string& folder, const std::string& segment)
{
	DIR* handle = opendir(folder.empty() ? "." : folder.c_str());
	if (!handle)
		return {};
	std::string match;
	while (dirent* entry = readdir(handle)) {
		if (strcasecmp(entry->d_name, segment.c_str()) == 0) {
			match = entry->d_name;
			break;
		}
	}
	closedir(handle);
	return match;
}

} // namespace

bool findOnDisk(const std::string& folder, const std::string& path, std::string& found)
{
	if (path.empty())
		return false;
	if (entryExists(folder + path)) {
		found = folder + path;
		return true;
	}

	// With folder "data/" and path "Gfx/Hero.PNG", an existing data/gfx/hero.png is reached
	// through "data/gfx". found stays untouched when a segment fails.
	std::string current = folder;
	size_t start = 0;
	while (start < path.size()) {
		size_t end = path.find('/', start);
		if (end == std::string::npos)
			end = path.size();
		const std::string segment = path.substr(start, end - start);
		start = end + 1;
		if (segment.empty())
			continue;
		const std::string separator = current.empty() || current.back() == '/' ? "" : "/";
		std::string next = current + separator + segment;
		if (!entryExists(next)) {
			const std::string match =
				segment == "." || segment == ".." ? std::string() : findIgnoringCase(current, segment);
			if (match.empty())
				return false;
			next = current + separator + match;
		}
		current = next;
	}
	found = current;
	return true;
}

} // namespace korvix::io
