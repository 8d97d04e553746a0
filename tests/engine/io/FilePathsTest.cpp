/*
 * Checks the path helpers as plain text functions, with tables of inputs and expected results.
 * Each row of the main table names a function, apply calls it, and the result is compared as a
 * string, so a new case needs only a new row. A second table tests which paths stay inside the
 * content folder.
 */
#include "engine/io/FilePaths.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

// Base is used only by "relative" and "resolve"; the other rows leave it empty.
struct SPathCase
{
	const char* Function;
	const char* Base;
	const char* Path;
	const char* Expected;
};

std::string apply(const SPathCase& c)
{
	const std::string function = c.Function;
	if (function == "root")
		return getPathRoot(c.Path);
	if (function == "name")
		return getFileNamePart(c.Path);
	if (function == "extension")
		return getFileExtension(c.Path);
	if (function == "relative")
		return makeRelativePath(c.Base, c.Path);
	if (function == "resolve")
		return resolvePath(c.Base, c.Path);
	if (function == "normalize")
		return normalizePath(c.Path);
	// No row expects this text, so a misspelt function name fails its case instead of passing
	// unnoticed.
	return "unknown function";
}

TEST(FilePaths, Table)
{
	// Some rows pin down less obvious rules. An extension is whatever follows the last dot, even
	// across a slash, so "a.b/c" gives "b/c". Resolving drops what follows the base's last slash:
	// "scenes/Main.kscn" counts as "scenes/", while "scenes/Main/" stays a folder. A relative path
	// may climb above its start and keeps the "..", but an absolute one stops at its root.
	const SPathCase cases[] = {
		{"root", "", "a", ""},
		{"root", "", "C:/a/b.png", "C"},
		{"root", "", "\\\\server\\share\\a.png", "\\\\server\\share"},
		{"root", "", "//server/share", "//server/share"},
		{"root", "", "/usr/share/x", "/"},
		{"root", "", "/", "/"},
		{"root", "", "scenes/a.png", ""},

		{"name", "", "scenes/Main.kscn", "Main.kscn"},
		{"name", "", "a\\b\\c.png", "c.png"},
		{"name", "", "C:file.txt", "file.txt"},
		{"name", "", "plain", "plain"},

		{"extension", "", "image.PNG", "PNG"},
		{"extension", "", "noextension", ""},
		{"extension", "", "a.b/c", "b/c"},
		{"extension", "", "archive.tar.kca", "kca"},

		{"relative", "scenes/Main/", "scenes/images/a.png", "../images/a.png"},
		{"relative", "C:/a/", "D:/b.png", "D:/b.png"},
		{"relative", "a", "a/b.png", "a/b.png"},
		{"relative", "a\\b\\", "a/b/c.png", "c.png"},
		{"relative", "/data/scenes/", "/data/fonts/f.xml", "../fonts/f.xml"},

		{"resolve", "scenes/Main.kscn", "../images/a.png", "images/a.png"},
		{"resolve", "scenes/Main.kscn", "a.png", "scenes/a.png"},
		{"resolve", "scenes/x.kscn", "./a.png", "scenes/a.png"},
		{"resolve", "x.kscn", "a.png", "a.png"},
		{"resolve", "x.kscn", "./a.png", "a.png"},
		{"resolve", "", "../a.png", "../a.png"},
		// ".." after a folder name, not only in front
		{"resolve", "scenes/Main.kscn", "images/../a.png", "scenes/a.png"},
		{"resolve", "scenes/sub/Main.kscn", "a/./b/../../c.png", "scenes/sub/c.png"},
		{"resolve", "scenes/Main/", "..\\images\\a.png", "scenes/images/a.png"},
		// climbing out stays visible, for the caller to refuse
		{"resolve", "scenes/Main.kscn", "../../a.png", "../a.png"},
		{"resolve", "scenes/Main.kscn", "/etc/passwd", "/etc/passwd"},
		{"resolve", "scenes/Main.kscn", "C:/a.png", "C:/a.png"},
		{"resolve", "/data/scenes/Main.kscn", "../../../a.png", "/a.png"},

		{"normalize", "", "a\\b\\..\\c", "a/c"},
		{"normalize", "", "./a//b/.", "a/b"},
		{"normalize", "", "../a", "../a"},
		{"normalize", "", "/a/../../b", "/b"},
		// ".." stops at the drive and at the share, their separator kept
		{"normalize", "", "C:/a/../../b", "C:/b"},
		{"normalize", "", "C:\\a\\..\\b", "C:/b"},
		{"normalize", "", "//server/share/a/../../b", "//server/share/b"},
	};
	for (const SPathCase& c : cases)
		EXPECT_EQ(apply(c), c.Expected) << c.Function << "(\"" << c.Base << "\", \"" << c.Path << "\")";
}

TEST(FilePaths, ContentPathsStayInside)
{
	// What counts is where the path ends up, not whether it contains "..": "scenes/../a.png" goes
	// down one level and up one, while "scenes/../../a.png" ends one level above the start. Rooted
	// paths and drive paths are refused with either kind of slash.
	const std::pair<const char*, bool> cases[] = {
		{"scenes/a.png", true},
		{"scenes/../a.png", true},
		{"a/b/../../c", true},
		{"../a.png", false},
		{"scenes/../../a.png", false},
		{"..", false},
		{"..\\a.png", false},
		{"/etc/passwd", false},
		{"\\etc\\passwd", false},
		{"C:/Windows", false},
	};
	for (const auto& [path, inside] : cases)
		EXPECT_EQ(isContentPathInside(path), inside) << path;
}

} // namespace
} // namespace korvix::io
