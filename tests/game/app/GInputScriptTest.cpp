/*
 * Gives script text and files to GInputScript and checks the commands it reads, the errors it
 * reports and the keys it finds for characters. No game is started: read turns text into a list of
 * SScriptLine entries, and load does the same for a file. Both return false on failure and put the
 * reason, with the file's name in front, into the error string. The accepted values in the first
 * test and the refused ones in the second together mark the limits of each argument.
 */
#include "engine/core/VirtualKeyCodes.h"
#include "game/app/GInputScript.h"

#include <gtest/gtest.h>

namespace quellbay {
namespace {

TEST(GInputScriptTest, EveryCommandIsReadWithItsArguments)
{
	GInputScript script;
	std::string error;
	ASSERT_TRUE(script.read("p.script",
		"# the logos\n"
		"\n"
		"wait 250\n"
		"wait-scene GMainMenuScene\n"
		"wait-scene GMapScene 3000\n"
		"  wait-visible Panel/WelcomeText 400\n"
		"wait-enabled OkButton\n"
		"move 0 767\n"
		"click 1023 0\n"
		"click-node Panel/OkButton\n"
		"key 13\n"
		"key 65 a\n"
		"type Ann  Lee-2.\r\n"
		"speed 20\n"
		"shot 07-map\n"
		"shot map.png\n",
		error))
		<< error;
	const std::vector<SScriptLine>& lines = script.getLines();
	ASSERT_EQ(lines.size(), 14u);
	struct SExpected
	{
		EScriptCommand Command;
		int Line;
		std::string Name;
		int Milliseconds;
	};
	// A wait without a time gets the default deadline, and commands that take no time have 0. The
	// ending ".png" is cut from a shot's name, so "map.png" is stored as "map".
	const SExpected expected[] = {
		{EScriptCommand::Wait, 3, "", 250},
		{EScriptCommand::WaitScene, 4, "GMainMenuScene", GInputScript::DefaultTimeoutMs},
		{EScriptCommand::WaitScene, 5, "GMapScene", 3000},
		{EScriptCommand::WaitVisible, 6, "Panel/WelcomeText", 400},
		{EScriptCommand::WaitEnabled, 7, "OkButton", GInputScript::DefaultTimeoutMs},
		{EScriptCommand::Move, 8, "", 0},
		{EScriptCommand::Click, 9, "", 0},
		{EScriptCommand::ClickNode, 10, "Panel/OkButton", 0},
		{EScriptCommand::Key, 11, "", 0},
		{EScriptCommand::Key, 12, "", 0},
		{EScriptCommand::Type, 13, "", 0},
		{EScriptCommand::Speed, 14, "", 0},
		{EScriptCommand::Shot, 15, "07-map", 0},
		{EScriptCommand::Shot, 16, "map", 0},
	};
	for (size_t i = 0; i < lines.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(lines[i].Command, expected[i].Command);
		EXPECT_EQ(lines[i].Line, expected[i].Line);
		EXPECT_EQ(lines[i].Name, expected[i].Name);
		EXPECT_EQ(lines[i].Milliseconds, expected[i].Milliseconds);
	}
	EXPECT_EQ(lines[5].X, 0);
	EXPECT_EQ(lines[5].Y, 767);
	EXPECT_EQ(lines[6].X, 1023);
	EXPECT_EQ(lines[6].Y, 0);
	EXPECT_EQ(lines[8].KeyCode, korvix::VK_RETURN);
	// Without a second argument the character is 0, a key that types nothing.
	EXPECT_EQ(lines[8].Character, 0);
	EXPECT_EQ(lines[9].KeyCode, 65);
	EXPECT_EQ(lines[9].Character, L'a');
	// the rest of the line as written, inner spaces kept, the line end not
	EXPECT_EQ(lines[10].Text, L"Ann  Lee-2.");
	EXPECT_EQ(lines[11].Speed, 20);
	EXPECT_EQ(script.where(lines[12]), "p.script:15");
}

TEST(GInputScriptTest, ABadLineIsNamedWithItsFileAndLine)
{
	struct SCase
	{
		const char* Line;
		const char* Reason;
	};
	// Several cases lie just past a limit: x 1024 fails while 1023 is read in the test above, and
	// a time of 3600001 is one too many. The number of twenty digits has to be refused as no whole
	// number, not wrap round to some valid time. The last shot name consists of digits alone and
	// is refused for its length.
	const SCase cases[] = {
		{"jump 3", "unknown command 'jump'"},
		{"Wait 3", "unknown command 'Wait'"},
		{"wait", "usage: wait <ms>"},
		{"wait 1 2", "usage: wait <ms>"},
		{"wait soon", "the time is no whole number: 'soon'"},
		{"wait -5", "the time -5 is outside 0 .. 3600000"},
		{"wait 3600001", "the time 3600001 is outside 0 .. 3600000"},
		{"wait 99999999999999999999", "the time is no whole number: '99999999999999999999'"},
		{"wait-scene", "usage: wait-scene <TypeName> [ms]"},
		{"wait-scene GMap Scene 5", "usage: wait-scene <TypeName> [ms]"},
		{"wait-scene G/Map", "not a type name: 'G/Map'"},
		{"wait-scene GMapScene 0", "the deadline 0 is outside 1 .. 3600000"},
		{"wait-visible", "usage: wait-visible <path> [ms]"},
		{"wait-visible Panel//Ok", "not a node path: 'Panel//Ok'"},
		{"wait-enabled /Ok", "not a node path: '/Ok'"},
		{"wait-enabled Ok/", "not a node path: 'Ok/'"},
		{"wait-enabled ../Ok", "not a node path: '../Ok'"},
		{"move 10", "usage: move <x> <y>"},
		{"click 1024 10", "x 1024 is outside 0 .. 1023"},
		{"click 10 768", "y 768 is outside 0 .. 767"},
		{"click 10 -1", "y -1 is outside 0 .. 767"},
		{"click 1.5 3", "x is no whole number: '1.5'"},
		{"click-node", "usage: click-node <path>"},
		{"click-node Ok Cancel", "usage: click-node <path>"},
		{"click-node Ok.Button", "not a node path: 'Ok.Button'"},
		{"key", "usage: key <vk> [char]"},
		{"key 0", "the key code 0 is outside 1 .. 254"},
		{"key 255", "the key code 255 is outside 1 .. 254"},
		{"key 65 ab", "not one character: 'ab'"},
		{"key 65 a b", "usage: key <vk> [char]"},
		{"type", "usage: type <text>"},
		{"type   ", "usage: type <text>"},
		{"type Ann!", "no key types '!'"},
		{"type Zo\xc3\xab", "no key types '\xc3\xab'"},
		{"speed 0", "the speed 0 is outside 1 .. 20"},
		{"speed 21", "the speed 21 is outside 1 .. 20"},
		{"speed", "usage: speed <n>"},
		{"shot", "usage: shot <name>"},
		{"shot a b", "usage: shot <name>"},
		{"shot ../map", "not a plain file name: '../map'"},
		{"shot shots/map", "not a plain file name: 'shots/map'"},
		{"shot .hidden", "not a plain file name: '.hidden'"},
		{"shot a..b", "not a plain file name: 'a..b'"},
		{"shot C:\\map", "not a plain file name: 'C:\\map'"},
		{"shot .png", "not a plain file name: '.png'"},
		{"shot map$(id)", "not a plain file name: 'map$(id)'"},
		{"shot 01234567890123456789012345678901234567890123456789012345678901234",
			"not a plain file name: '01234567890123456789012345678901234567890123456789012345678901234'"},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Line);
		GInputScript script;
		std::string error;
		// a good line, a comment and an empty one before: the error names line 4
		EXPECT_FALSE(script.read("e2e/p.script", std::string("wait 10\n# note\n\n") + c.Line + "\nwait 10\n", error));
		EXPECT_EQ(error, std::string("e2e/p.script:4: ") + c.Reason);
		EXPECT_TRUE(script.getLines().empty()) << "nothing of a bad script is played";
	}
}

TEST(GInputScriptTest, AFileIsReadWholeAndAMissingOrHugeOneRefused)
{
	GInputScript script;
	std::string error;
	EXPECT_FALSE(script.load("/nonexistent/p.script", error));
	// A file that cannot be opened has no line to blame, so the error holds only the path and the
	// reason.
	EXPECT_EQ(error, "/nonexistent/p.script: cannot be read");
	const std::string path = testing::TempDir() + "GInputScriptTest.script";
	{
		// The block closes the file before load opens it, so the written text is on disk by then.
		FILE* file = std::fopen(path.c_str(), "wb");
		ASSERT_NE(file, nullptr);
		std::fputs("wait 5\nshot a\n", file);
		std::fclose(file);
	}
	ASSERT_TRUE(script.load(path, error)) << error;
	EXPECT_EQ(script.getLines().size(), 2u);
	EXPECT_EQ(script.getFileName(), path);
	{
		FILE* file = std::fopen(path.c_str(), "wb");
		ASSERT_NE(file, nullptr);
		// One byte over the limit. As a single comment line the content would be a valid script,
		// so the refusal can only come from its size.
		const std::string filler(GInputScript::MaximumFileSize + 1, '#');
		std::fwrite(filler.data(), 1, filler.size(), file);
		std::fclose(file);
	}
	EXPECT_FALSE(script.load(path, error));
	EXPECT_NE(error.find("larger than"), std::string::npos) << error;
	std::remove(path.c_str());
}

TEST(GInputScriptTest, TheKeysOfTypedCharacters)
{
	struct SCase
	{
		wchar_t Character;
		bool Typed;
		int KeyCode;
		bool Shift;
	};
	// A letter gives the code of its capital, and Shift tells the two apart: 'a' is 'A' without
	// Shift, 'A' is 'A' with it. Digits, space, minus and full stop need no Shift. A percent sign,
	// a slash, a tab and an accented letter have no key here.
	const SCase cases[] = {
		{L'a', true, 'A', false}, {L'z', true, 'Z', false}, {L'A', true, 'A', true}, {L'Q', true, 'Q', true},
		{L'0', true, '0', false}, {L'9', true, '9', false}, {L' ', true, korvix::VK_SPACE, false},
		{L'-', true, korvix::VK_OEM_MINUS, false}, {L'.', true, korvix::VK_OEM_PERIOD, false},
		{L'%', false, 0, false}, {L'/', false, 0, false}, {L'\t', false, 0, false}, {0x00e9, false, 0, false},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(static_cast<int>(c.Character));
		// Set anew for each case, so a key code or Shift left from the case before cannot pass for
		// a result.
		int keyCode = 0;
		bool shift = false;
		ASSERT_EQ(GInputScript::findKeyOfCharacter(c.Character, keyCode, shift), c.Typed);
		// For a refused character just the return value is checked; the key code and Shift are
		// left open.
		if (c.Typed) {
			EXPECT_EQ(keyCode, c.KeyCode);
			EXPECT_EQ(shift, c.Shift);
		}
	}
}

} // namespace
} // namespace quellbay
