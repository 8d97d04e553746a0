#pragma once

#include <string>

namespace korvix::io {

// Free path functions. '/' and '\' count alike as separators everywhere.

// The separators every path function accepts.
extern const char* const pathSeparators;

bool isPathSeparator(char c);

// "/" for a POSIX absolute path, the drive letter for "C:...", the
// "\\server\share" prefix of a network path; empty otherwise.
std::string getPathRoot(const std::string& path);
// The text after the last '/', '\' or ':'; the whole path when there is none.
std::string getFileNamePart(const std::string& path);
// The text after the last '.' of the whole path (the search does not stop at a
// separator); empty without a '.'. Case is kept.
std::string getFileExtension(const std::string& path);
// path expressed relative to the folder base (whose last part is a folder only
// when a separator follows it); path unchanged when the roots differ.
std::string makeRelativePath(const std::string& base, const std::string& path);
// path (relative to the file or folder base) joined to base's folder, with "."
// and ".." segments resolved; ".." that climbs above a relative base is kept in
// front, so that isContentPathInside() can refuse it. A rooted path is
// returned unchanged.
std::string resolvePath(const std::string& base, const std::string& path);

// '\' turned into '/', "." and empty segments dropped, ".." folded into the
// segment before it. Leading ".." of a relative path stay.
std::string normalizePath(const std::string& path);
// True for a relative path that stays inside the folder it is relative to:
// no root and no ".." climbing out. Paths that come from content, profiles or
// settings must pass this before they are opened.
bool isContentPathInside(const std::string& path);

} // namespace korvix::io
