/*
 * Takes paths apart and rebuilds them as plain text, without asking the disk. Normalising and
 * resolving share one route: the root prefix is cut off, the rest is split into a segment list
 * where ".." removes its predecessor, and the list is joined again with '/'. The containment test
 * relies on that result, since a ".." that could not be folded ends up at the very front.
 */
#include "engine/io/FilePaths.h"

#include <vector>

namespace korvix::io {

const char* const pathSeparators = "/\\";

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string getPathRoot(const std::string& path)
{
	if (path.empty())
		return {};
	if (path.size() >= 2 && path[1] == ':')
		return path.substr(0, 1);
	if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
		// "\\server\share": the root ends at the separator after the share name
		size_t serverEnd = path.find_first_of(pathSeparators, 2);
		if (serverEnd == std::string::npos)
			return path;
		size_t shareEnd = path.find_first_of(pathSeparators, serverEnd + 1);
		return shareEnd == std::string::npos ? path : path.substr(0, shareEnd);
	}
	if (isPathSeparator(path[0]))
		return "/";
	return {};
}

std::string getFileNamePart(const std::string& path)
{
	const size_t last = path.find_last_of("/\\:");
	return last == std::string::npos ? path : path.substr(last + 1);
}

std::string getFileExtension(const std::string& path)
{
	const size_t dot = path.rfind('.');
	return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string makeRelativePath(const std::string& base, const std::string& path)
{
	if (base.size() < 2 || getPathRoot(base) != getPathRoot(path))
		return path;

	// Index of the last separator up to which both paths agree. Only separators move it, so
	// "ab/cd" and "ab/ce" share "ab/", not "ab/c".
	long lastCommon = -1;
	for (size_t i = 0; i < base.size() && i < path.size(); ++i) {
		const bool bothSeparators = isPathSeparator(base[i]) && isPathSeparator(path[i]);
		if (bothSeparators)
			lastCommon = static_cast<long>(i);
		else if (base[i] != path[i])
			break;
	}

	std::string result;
	// One step up for each separator left in base: from "a/b/c.txt" to "a/d/e.txt" the common part
	// is "a/", "b/c.txt" holds one separator, and the result is "../d/e.txt".
	for (size_t i = static_cast<size_t>(lastCommon + 1); i < base.size(); ++i) {
		if (isPathSeparator(base[i]))
			result += "../";
	}
	result += path.substr(static_cast<size_t>(lastCommon + 1));
	for (char& c : result) {
		if (c == '\\')
			c = '/';
	}
	return result;
}

namespace {

// Length of the part of path that ".." never climbs above: "/", "C:/", "//server/share/".
size_t rootPrefixLength(const std::string& path)
{
	const std::string root = getPathRoot(path);
	if (root.empty())
		return 0;
	// "/" is tested before the size because a drive root is one character too, and that one needs
	// 2 to take in the colon. "C:/x" gives 2 here, then 3 with its separator.
	size_t length = root == "/" ? 1 : root.size() == 1 ? 2 : root.size();
	if (length > path.size())
		length = path.size();
	if (root != "/" && length < path.size() && isPathSeparator(path[length]))
		++length;
	return length;
}

// Appends the segments of text to segments; ".." folds into the one before.
void appendSegments(std::vector<std::string>& segments, const std::string& text, bool rooted)
{
	size_t start = 0;
	while (start <= text.size()) {
		size_t end = text.find_first_of(pathSeparators, start);
		if (end == std::string::npos)
			end = text.size();
		const std::string segment = text.substr(start, end - start);
		if (segment == "..") {
			// A kept ".." is not popped by the next one, so "../../a" keeps both. Under a root the
			// surplus ".." is dropped: "/../a" becomes "/a".
			if (!segments.empty() && segments.back() != "..")
				segments.pop_back();
			else if (!rooted)
				segments.push_back(segment);
		} else if (!segment.empty() && segment != ".") {
			segments.push_back(segment);
		}
		start = end + 1;
	}
}

std::string joinSegments(const std::string& prefix, const std::vector<std::string>& segments)
{
	std::string result = prefix;
	for (char& c : result) {
		if (c == '\\')
			c = '/';
	}
	for (size_t i = 0; i < segments.size(); ++i) {
		if (i > 0)
			result += '/';
		result += segments[i];
	}
	return result;
}

} // namespace

std::string normalizePath(const std::string& path)
{
	const size_t prefix = rootPrefixLength(path);
	std::vector<std::string> segments;
	appendSegments(segments, path.substr(prefix), prefix > 0);
	return joinSegments(path.substr(0, prefix), segments);
}

std::string resolvePath(const std::string& base, const std::string& path)
{
	if (base.empty() || !getPathRoot(path).empty())
		return path;

	const size_t lastSeparator = base.find_last_of(pathSeparators);
	const std::string folder = lastSeparator == std::string::npos ? std::string() : base.substr(0, lastSeparator + 1);
	const size_t prefix = rootPrefixLength(folder);
	// The folder's segments go in first so that ".." in path can pop them: base
	// "models/tank/a.xml" with "../tex/b.png" gives "models/tex/b.png".
	std::vector<std::string> segments;
	appendSegments(segments, folder.substr(prefix), prefix > 0);
	appendSegments(segments, path, prefix > 0);
	return joinSegments(folder.substr(0, prefix), segments);
}

bool isContentPathInside(const std::string& path)
{
	if (!getPathRoot(path).empty())
		return false;
	const std::string normalized = normalizePath(path);
	// The slash in "../" matters: a name such as "..a" is inside, while "a/../../b" folds to
	// "../b" and is refused.
	return normalized != ".." && normalized.compare(0, 3, "../") != 0;
}

} // namespace korvix::io
