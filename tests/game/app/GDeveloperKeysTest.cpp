/*
 * Checks that typing a word turns developer mode on, and that Ctrl+Shift+R then reads the
 * buildings file again. The word tests pass characters straight to appendTypedKey. The reload
 * tests start a CGameBed, send key-down events to the game and take Camping1's materials cost as
 * the sign of whether a file was read. gDeveloperMode is a global that outlives a bed, so the
 * tests that type the word set it to false both before they start and when they end.
 */
#include "engine/core/CLogger.h"
#include "engine/core/CScopedEvent.h"
#include "engine/core/CSmartPointer.h"
#include "engine/core/SystemEvents.h"
#include "engine/core/VirtualKeyCodes.h"
#include "game/app/GDeveloperKeys.h"
#include "game/app/GDeveloperMode.h"
#include "game/app/GGameApplication.h"
#include "game/level/GBuildingConfiguration.h"
#include "game/level/GBuildingsConfiguration.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;
using test::CGameBed;

constexpr wchar_t NoCharacter = 0;

// The typed characters, a key without a character as 0.
struct SKeySequence
{
	const char* Label;
	std::wstring Keys;
	bool SwitchesOn;
};

void PrintTo(const SKeySequence& sequence, std::ostream* stream) { *stream << sequence.Label; }

class GDeveloperWordTest : public testing::TestWithParam<SKeySequence>
{
};

TEST_P(GDeveloperWordTest, OnlyTheWholeWordWithNothingBetweenSwitchesTheModeOn)
{
	std::string typed;
	bool switched = false;
	for (wchar_t key : GetParam().Keys) {
		// Overwritten on each key, so what counts is the result for the last one: the word has to
		// be completed by the final character of the sequence.
		switched = GDeveloperKeys::appendTypedKey(typed, key, "trovmile");
		// Holds after each key, not just at the end: the buffer may not grow with the number of
		// keys typed.
		EXPECT_LE(typed.size(), GDeveloperKeys::WordLength);
	}
	EXPECT_EQ(switched, GetParam().SwitchesOn);
	// A completed word empties the buffer, so none of its letters can count towards a second
	// match.
	if (GetParam().SwitchesOn) {
		EXPECT_EQ(typed, "");
	}
}

// NoCharacter is added with operator+ because a wide literal with a zero inside would end at that
// zero when converted from a pointer. The last case guards against narrowing: the low byte of
// 0x0174 is 0x74, which is 't', so cutting the character to one byte would complete the word.
INSTANTIATE_TEST_SUITE_P(Sequences, GDeveloperWordTest,
	testing::Values(SKeySequence{"the word", L"trovmile", true}, SKeySequence{"with caps lock on", L"TROVMILE", true},
		SKeySequence{"after other keys and an arrow", std::wstring(L"ab") + NoCharacter + L"trovmile", true},
		SKeySequence{"an arrow inside the word", std::wstring(L"trov") + NoCharacter + L"mile", false},
		SKeySequence{"seven of its letters", L"rovmile", false},
		SKeySequence{"a letter wrong", L"trovmila", false},
		SKeySequence{"a character beyond one byte for its first letter", L"\u0174rovmile", false}),
	[](const testing::TestParamInfo<SKeySequence>& info) {
		// GoogleTest allows only letters, digits and underscores in a test name, so "the word"
		// becomes "the_word". Labels have to stay distinct after this replacement.
		std::string name;
		for (const char* c = info.param.Label; *c; ++c)
			name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
		return name;
	});

TEST(GDeveloperKeysTest, TheWordOfTheBuildIsEightLowerCaseLetters)
{
	const std::string word = GDeveloperKeys::getBuildWord();
	ASSERT_EQ(word.size(), GDeveloperKeys::WordLength);
	for (char c : word)
		EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << word;
}

// The built assets with their buildings file as a file of its own, to edit.
class CEditableContent
{
public:
	CEditableContent()
	{
		// links to the built files: quick, and the edited file replaces its link
		const std::filesystem::path builtFolder = CGameBed::BuiltAssetsFolder;
		// The iterator gives a directory before its contents, so the parent folder of a link
		// exists by the time the link is made.
		for (const auto& entry : std::filesystem::recursive_directory_iterator(builtFolder)) {
			const std::filesystem::path target = std::filesystem::path(Folder.path()) / std::filesystem::relative(entry.path(), builtFolder);
			if (entry.is_directory())
				std::filesystem::create_directories(target);
			else
				std::filesystem::create_symlink(entry.path(), target);
		}
		std::ifstream built(std::string(CGameBed::BuiltAssetsFolder) + "/" + BuildingsFile);
		std::stringstream text;
		text << built.rdbuf();
		// Keeps the unedited text; writeMaterialsCost edits a copy of it, so a second edit still
		// finds the cost of 20 and not the 35 written before.
		Buildings = text.str();
	}

	// The buildings file with Camping1's materials cost replaced.
	void writeMaterialsCost(const std::string& cost)
	{
		std::string edited = Buildings;
		const std::string original = "<float Name=\"BuildMaterialsCost\" Value=\"20\"/>";
		// This is the first match in the file, so the edit reaches Camping1 only while no earlier
		// building has the same cost.
		const size_t at = edited.find(original);
		// A failed ASSERT leaves only this method; the calling test goes on with the file
		// unchanged.
		ASSERT_NE(at, std::string::npos);
		edited.replace(at, original.size(), "<float Name=\"BuildMaterialsCost\" Value=\"" + cost + "\"/>");
		const std::string path = Folder.path() + "/" + BuildingsFile;
		// Removes the link itself. Opening the path for writing with the link in place would
		// follow it and overwrite the built assets.
		std::filesystem::remove(path);
		// The temporary stream is closed at the end of the statement, so the text is complete on
		// disk before a reload reads it.
		std::ofstream(path) << edited;
	}

	static constexpr const char* BuildingsFile = "levels/common/BuildingsConfiguration.xml";
	korvix::test::CTemporaryFolder Folder;
	std::string Buildings;
};

void sendKeyDown(GGameApplication* game, wchar_t character, int keyCode, bool shift, bool control)
{
	CScopedEvent<CEventSystemKeyDown> event(character, keyCode, shift, control);
	// False means the game did not consume the key.
	EXPECT_FALSE(game->onEvent(event.get()));
}

void typeWord(GGameApplication* game)
{
	// The key code of a letter is that of its capital: 't' is sent with the code 'T'.
	for (char c : std::string(GDeveloperKeys::getBuildWord()))
		sendKeyDown(game, static_cast<wchar_t>(c), std::toupper(static_cast<unsigned char>(c)), false, false);
}

float camping1MaterialsCost(const GGameApplication* game)
{
	const GBuildingConfiguration* camping = game->getBuildingsConfiguration()->find(NameId("Camping1"));
	// The -1 stands for a building that is not loaded, which lets a test tell "nothing read yet"
	// from a real cost.
	return camping ? camping->getBuildMaterialsCost(nullptr) : -1;
}

struct SReloadKeys
{
	const char* Label;
	bool WordTyped;
	bool Shift;
	bool Control;
	int KeyCode;
	bool Reloads;
};

void PrintTo(const SReloadKeys& keys, std::ostream* stream) { *stream << keys.Label; }

class GDeveloperReloadTest : public testing::TestWithParam<SReloadKeys>
{
protected:
	void SetUp() override { gDeveloperMode = false; }
	void TearDown() override { gDeveloperMode = false; }
};

TEST_P(GDeveloperReloadTest, CtrlShiftRReadsTheEditedFileOnlyInDeveloperMode)
{
	// Declared before the bed, so the folder is destroyed after the game that reads from it.
	CEditableContent content;
	content.writeMaterialsCost("35");
	CGameBed bed(content.Folder.path());
	ASSERT_TRUE(bed.init());
	// the start-up loading has not run: nothing is read yet
	ASSERT_EQ(camping1MaterialsCost(bed.game()), -1);
	if (GetParam().WordTyped)
		typeWord(bed.game());
	EXPECT_EQ(gDeveloperMode, GetParam().WordTyped);
	sendKeyDown(bed.game(), 0, GetParam().KeyCode, GetParam().Shift, GetParam().Control);
	EXPECT_EQ(camping1MaterialsCost(bed.game()), GetParam().Reloads ? 35 : -1);
	if (!GetParam().Reloads)
		return;
	// a second edit is read again
	content.writeMaterialsCost("50");
	sendKeyDown(bed.game(), 0, GetParam().KeyCode, GetParam().Shift, GetParam().Control);
	EXPECT_EQ(camping1MaterialsCost(bed.game()), 50);
}

INSTANTIATE_TEST_SUITE_P(Keys, GDeveloperReloadTest,
	testing::Values(SReloadKeys{"CtrlShiftR", true, true, true, 'R', true},
		SReloadKeys{"CtrlShiftRWithoutTheWord", false, true, true, 'R', false},
		SReloadKeys{"CtrlR", true, false, true, 'R', false}, SReloadKeys{"ShiftR", true, true, false, 'R', false},
		SReloadKeys{"CtrlShiftT", true, true, true, 'T', false}),
	[](const testing::TestParamInfo<SReloadKeys>& info) { return std::string(info.param.Label); });

TEST(GDeveloperKeysTest, TheReloadReadsTheScoresFileBesideTheScenes)
{
	gDeveloperMode = false;
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	typeWord(bed.game());
	ASSERT_TRUE(gDeveloperMode);
	// Capturing starts after the word is typed, so the lines looked at come from the reload.
	korvix::test::CScopedLogCapture log;
	sendKeyDown(bed.game(), 0, 'R', true, true);
	bool logged = false;
	for (const auto& line : log.sink().Lines)
		logged = logged || (line.Text == "Configuration not reloaded" && line.Source == "scenes/LevelScores.xml");
	EXPECT_FALSE(logged);
	// the buildings are there
	EXPECT_EQ(camping1MaterialsCost(bed.game()), 20);
	gDeveloperMode = false;
}

TEST(GDeveloperKeysTest, TheNullDriverMakesNoScreenshot)
{
	gDeveloperMode = false;
	CGameBed bed;
	ASSERT_TRUE(bed.init());
	// An empty path is the result without a picture, for a started application and for null
	// pointers alike.
	EXPECT_EQ(GDeveloperKeys::takeScreenshot(bed.application(), bed.game()->getContentManager()), "");
	EXPECT_EQ(GDeveloperKeys::takeScreenshot(nullptr, nullptr), "");
}

} // namespace
} // namespace quellbay
