/*
 * Checks how folder names are cleaned, how the user's data folder is derived from the environment,
 * and how folders are created level by level. The environment tests change process-wide variables,
 * so a scoped helper saves each one and puts it back when the test ends.
 */
#include "engine/platform/DataFolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace korvix::platform {
namespace {

TEST(DataFoldersTest, CleanFolderName)
{
	// Separators and control characters are dropped, and a result of exactly "." or ".." becomes
	// empty. Longer runs of dots stay, because they are ordinary names: "../../etc" loses its
	// slashes and becomes "....etc".
	const struct
	{
		const char* Name;
		const char* Cleaned;
	} cases[] = {
		{"Brenmoor", "Brenmoor"},
		{"Quell bay", "Quell bay"},
		{"a/b", "ab"},
		{"a\\b", "ab"},
		{"..", ""},
		{"../../etc", "....etc"},
		{".", ""},
		{"...", "..."},
		{"tab\there", "tabhere"},
		{"v1.2", "v1.2"},
	};
	for (const auto& entry : cases)
		EXPECT_EQ(cleanFolderName(entry.Name), entry.Cleaned) << entry.Name;
}

// Environment changes are undone at the end.
class CEnvironment
{
public:
	explicit CEnvironment(const char* name) : Name(name)
	{
		const char* value = std::getenv(name);
		// Tells a variable that was not set from one that was empty, so that the destructor can
		// remove it again.
		Had = value != nullptr;
		if (Had)
			Saved = value;
	}
	~CEnvironment()
	{
		if (Had)
			setenv(Name, Saved.c_str(), 1);
		else
			unsetenv(Name);
	}

private:
	// Kept as a pointer, so the text passed in must outlive this object; the tests pass literals.
	const char* Name;
	std::string Saved;
	bool Had = false;
};

TEST(DataFoldersTest, UserDataFolderFollowsTheBaseDirectoryRules)
{
	CEnvironment dataHome("XDG_DATA_HOME");
	CEnvironment home("HOME");
	setenv("HOME", "/home/player", 1);

	setenv("XDG_DATA_HOME", "/data/home/", 1);
	EXPECT_EQ(getUserDataFolder("Brenmoor", "Quellbay"), "/data/home/Brenmoor/Quellbay");
	// a relative value is ignored
	setenv("XDG_DATA_HOME", "relative", 1);
	EXPECT_EQ(getUserDataFolder("Brenmoor", "Quellbay"), "/home/player/.local/share/Brenmoor/Quellbay");
	unsetenv("XDG_DATA_HOME");
	EXPECT_EQ(getUserDataFolder("../..", "Quell/bay"), "/home/player/.local/share/..../Quellbay");
	// One part that cleans to nothing empties the whole result, instead of yielding a folder one
	// level higher.
	EXPECT_EQ(getUserDataFolder("..", "Quellbay"), "");

	setenv("HOME", "/home/player//", 1);
	EXPECT_EQ(getUserDataBase(), "/home/player/.local/share");
	// Trimming the trailing slash leaves nothing, so the result starts with a single slash.
	setenv("HOME", "/", 1);
	EXPECT_EQ(getUserDataBase(), "/.local/share");

	// without a usable HOME the password database has the home folder
	const passwd* user = getpwuid(getuid());
	ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/');
	const std::string fromDatabase = (std::string(user->pw_dir) == "/" ? "" : user->pw_dir) + std::string("/.local/share");
	setenv("HOME", "relative", 1);
	EXPECT_EQ(getUserDataBase(), fromDatabase);
	unsetenv("HOME");
	EXPECT_EQ(getUserDataBase(), fromDatabase);
}

TEST(DataFoldersTest, MakeFoldersMakesEachLevel)
{
	const std::filesystem::path top =
		std::filesystem::temp_directory_path() / ("folders-test-" + std::to_string(getpid()));
	EXPECT_TRUE(makeFolders((top / "a" / "b" / "c").string()));
	EXPECT_TRUE(std::filesystem::is_directory(top / "a" / "b" / "c"));
	// A folder that already exists counts as success.
	EXPECT_TRUE(makeFolders((top / "a").string()));
	EXPECT_FALSE(makeFolders("relative/path"));
	std::FILE* file = std::fopen((top / "file").c_str(), "w");
	ASSERT_NE(file, nullptr);
	std::fclose(file);
	// The path exists, but as a file, which is not enough.
	EXPECT_FALSE(makeFolders((top / "file").string()));
	EXPECT_FALSE(makeFolders((top / "file" / "below").string()));
	std::filesystem::remove_all(top);
}

} // namespace
} // namespace korvix::platform
