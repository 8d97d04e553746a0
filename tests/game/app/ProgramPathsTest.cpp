/*
 * Checks how the program's path yields its folder, and which files beside the program may be
 * opened. Both tests change the global program path and set it back to empty at the end, since
 * later tests in the process share it.
 */
#include "game/app/GGameApplication.h"
#include "engine/core/TextConversion.h"
#include "game/app/ProgramPaths.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

TEST(ProgramPathsTest, TheFolderEndsWithItsSeparator)
{
	struct SCase
	{
		const wchar_t* Path;
		const wchar_t* Folder;
	};
	const SCase cases[] = {
		{L"/usr/games/quellbay", L"/usr/games/"},
		{L"C:\\Games\\Quellbay\\game.exe", L"C:\\Games\\Quellbay\\"},
		{L"quellbay", L""},
		// a separator first is no folder
		{L"/quellbay", L""},
		{L"", L""},
	};
	// The folder runs up to and including the last slash or backslash, so a file name can be
	// appended as it is.
	for (const SCase& c : cases) {
		setProgramPath(c.Path);
		EXPECT_EQ(gProgramPath, c.Path);
		EXPECT_EQ(gProgramFolder, c.Folder) << std::wstring(c.Path);
	}
	setProgramPath(L"");
}

// Files beside the program: a web link only through the desktop's handler, a
// program never.
TEST(ProgramPathsTest, OnlyWebLinksBesideTheProgramAreOpened)
{
	korvix::test::CTemporaryFolder folder;
	folder.writeFile("local.url", "[InternetShortcut]\nURL=file:///etc/passwd\n");
	setProgramPath(korvix::fromUtf8(folder / "quellbay"));
	test::CGameBed bed;
	korvix::test::CScopedLogCapture log;
	EXPECT_FALSE(bed.game()->openProgramFile("fscommand\\wgame.exe"));
	EXPECT_TRUE(log.contains("Programs beside the game are not started here"));
	EXPECT_FALSE(bed.game()->openProgramFile("missing.url"));
	// This file does exist, unlike missing.url, so it is refused for the file: address inside it.
	EXPECT_FALSE(bed.game()->openProgramFile("local.url"));
	setProgramPath(L"");
}

} // namespace
} // namespace quellbay
