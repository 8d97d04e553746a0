/*
 * Runs the lookup of the user's and the shared data folder against a temporary tree, with
 * environment variables and settings supplying the path. The path is a base folder, then the
 * publisher, then the title. Tests change the settings after the file system is built, so it has
 * to read them at the time of the call. Failure comes back as an empty string with an error in the
 * log.
 */
#include "engine/io/CFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvix::io {
namespace {

class CFileSystemDataFoldersTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		Settings->setStringW("PublisherName", L"Tarnvale");
		Settings->setStringW("TitleName", L"Quellbay \u00e9");
		FileSystem = CSmartPointer<CFileSystem>::adopt(new CFileSystem(Settings.get()));
		FileSystem->setSharedDataBase(Root / "var/games");
	}

	static bool isFolder(const std::string& path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
	}

	// Gives 0 for a missing path, so a check that bits are absent needs isFolder beside it.
	static mode_t modeOf(const std::string& path)
	{
		struct stat info;
		return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
	}

	// Declared first and so destroyed last, after the objects that use paths inside it.
	test::CTemporaryFolder Root;
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<CFileSystem> FileSystem;
};

TEST_F(CFileSystemDataFoldersTest, UserFolderUnderTheDataHome)
{
	const std::string title = "Quellbay \xc3\xa9";
	// A named string, because the case table keeps a pointer into it.
	const std::string xdg = Root / "xdg";
	struct SCase
	{
		const char* DataHome;
		std::string Expected;
	};
	const SCase cases[] = {
		{nullptr, Root / "home/.local/share/Tarnvale/" + title},
		{"", Root / "home/.local/share/Tarnvale/" + title},
		// a relative data home is ignored
		{"relative/data", Root / "home/.local/share/Tarnvale/" + title},
		{xdg.c_str(), Root / "xdg/Tarnvale/" + title},
	};
	for (const SCase& c : cases) {
		test::CScopedEnvironment home("HOME", (Root / "home").c_str());
		test::CScopedEnvironment dataHome("XDG_DATA_HOME", c.DataHome);
		EXPECT_EQ(FileSystem->getUserDataDirectory(), c.Expected);
		EXPECT_TRUE(isFolder(c.Expected));
		// created for this user only; the second call finds it
		EXPECT_EQ(modeOf(c.Expected) & 077, 0u);
		EXPECT_EQ(FileSystem->getUserDataDirectory(), c.Expected);
	}
}

TEST_F(CFileSystemDataFoldersTest, FolderNamesFromSettingsAreCleaned)
{
	test::CScopedEnvironment dataHome("XDG_DATA_HOME", (Root / "xdg").c_str());
	// Both kinds of slash are dropped and dots are kept, so ../../Evil\Pub becomes ....EvilPub, a
	// single folder name, and a/b becomes ab.
	Settings->setStringW("PublisherName", L"../../Evil\\Pub");
	Settings->setStringW("TitleName", L"a/b");
	{
		test::CScopedLogCapture capture;
		EXPECT_EQ(FileSystem->getUserDataDirectory(), Root / "xdg/....EvilPub/ab");
		EXPECT_TRUE(capture.contains("Cleaned the folder name from the setting", ELL_WARNING));
	}
	// As whole names these mean the parent folder, the current one or nothing; // is empty once
	// its slashes are gone. No folder is returned for them.
	for (const wchar_t* title : {L"..", L".", L"", L"//"}) {
		Settings->setStringW("TitleName", title);
		test::CScopedLogCapture capture;
		EXPECT_EQ(FileSystem->getUserDataDirectory(), "");
		EXPECT_TRUE(capture.contains(
			"No data folder: the home folder or the publisher or title name is missing", ELL_ERROR));
	}
}

TEST_F(CFileSystemDataFoldersTest, FolderThatCannotBeMadeIsReported)
{
	Root.writeFile("file", "in the way");
	// A regular file stands where the data home should be, so nothing can be created below it. The
	// shared lookup fails as well, since it falls back to the user's folder.
	test::CScopedEnvironment dataHome("XDG_DATA_HOME", (Root / "file").c_str());
	test::CScopedLogCapture capture;
	EXPECT_EQ(FileSystem->getUserDataDirectory(), "");
	EXPECT_EQ(FileSystem->getSharedDataDirectory(), "");
	EXPECT_TRUE(capture.contains("Could not create the data folder", ELL_ERROR));
}

TEST_F(CFileSystemDataFoldersTest, SharedFolderOnlyWhenItExists)
{
	test::CScopedEnvironment dataHome("XDG_DATA_HOME", (Root / "xdg").c_str());
	const std::string user = Root / "xdg/Tarnvale/Quellbay \xc3\xa9";
	EXPECT_EQ(FileSystem->getSharedDataDirectory(), user);
	EXPECT_FALSE(isFolder(Root / "var/games/Tarnvale"));

	const std::string shared = Root / "var/games/Tarnvale/Quellbay \xc3\xa9";
	Root.writeFile("var/games/Tarnvale/Quellbay \xc3\xa9/marker", "");
	// The umask does not affect chmod, so a different mode afterwards could only come from the
	// lookup.
	ASSERT_EQ(chmod(shared.c_str(), 0775), 0);
	EXPECT_EQ(FileSystem->getSharedDataDirectory(), shared);
	// found, not changed
	EXPECT_EQ(modeOf(shared), 0775u);
}

} // namespace
} // namespace korvix::io
