/*
 * Plays input scripts into a running game and checks the scenes they pass through, the profile
 * they leave, their failures and their shots. CScriptedGame reads the script text, starts a bed
 * and then adds a GInputScriptPlayer to the application as an event listener, so the player acts
 * as the bed's time advances. The method play moves that time on in steps of 10 ms until the
 * program stops or the deadline is reached. Reaching the deadline is not an error in itself, so
 * the tests check the player's state afterwards.
 */
#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "game/app/GInputScript.h"
#include "game/app/GInputScriptPlayer.h"
#include "tests/game/support/CGameBed.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace quellbay {
namespace {

using namespace korvix;

// From the logos to the main menu: a player made by typing, then quit.
const char* const FrontEndScript = "wait-scene GLogosScene 20000\n"
								   "click 512 384\n"
								   "wait 100\n"
								   "click 512 384\n"
								   "wait-scene GSelectPlayerInputNameScene 60000\n"
								   "type Ann Lee\n"
								   "wait-enabled OkButton\n"
								   "click-node OkButton\n"
								   "wait-scene GSelectPlayerScene\n"
								   "click-node OkButton\n"
								   "wait-scene GMainMenuScene\n"
								   "shot menu\n"
								   "click-node QuitButton\n"
								   "wait-scene GQuitConfirmationScene\n"
								   "click-node YesButton\n";

// The game test kit with a script played into it, shots into a folder of its own.
class CScriptedGame
{
public:
	explicit CScriptedGame(const std::string& text)
	{
		std::string error;
		// EXPECT and not ASSERT, as ASSERT returns from the function and cannot be used in a
		// constructor. After a failure here the rest still runs.
		EXPECT_TRUE(Script->read("p.script", text, error)) << error;
		EXPECT_TRUE(Bed.init());
		Player = CSmartPointer<GInputScriptPlayer>::adopt(new GInputScriptPlayer(Script.get(), Bed.game(), nullptr, Shots.path()));
		Bed.application()->addEventListener(Player.get(), GInputScriptPlayer::ListenerPriority);
	}
	// Player is declared last and so is destroyed before Bed. The listener is removed here, while
	// both still exist.
	~CScriptedGame() { Bed.application()->removeEventListener(Player.get()); }

	// Scene time until the program has stopped, at most the deadline; when
	// asked for, "line: stack" each time the line or the scene stack changes.
	void play(int deadlineMs, std::vector<std::string>* stacks = nullptr)
	{
		for (int elapsed = 0; elapsed < deadlineMs && Bed.application()->isRunning(); elapsed += 10) {
			// Taken before the step, so the state after the final step is not recorded.
			const std::string entry = std::to_string(Player->getLineIndex()) + ": " + Bed.sceneStack();
			if (stacks && (stacks->empty() || stacks->back() != entry))
				stacks->push_back(entry);
			Bed.advance(10);
		}
	}

	bool shotExists(const std::string& name) const { return std::filesystem::exists(Shots / name); }

	test::CGameBed Bed;
	korvix::test::CTemporaryFolder Shots;
	CSmartPointer<GInputScript> Script = CSmartPointer<GInputScript>::adopt(new GInputScript());
	CSmartPointer<GInputScriptPlayer> Player;
};

std::string readFile(const std::string& path)
{
	// Binary mode keeps the bytes as stored, so two profiles can be compared exactly.
	std::ifstream file(path, std::ios::binary);
	std::ostringstream bytes;
	bytes << file.rdbuf();
	return bytes.str();
}

struct SPlayThrough
{
	std::vector<std::string> Stacks;
	std::string Profile;
};

SPlayThrough playFrontEnd()
{
	// Set before the game is made and kept for the whole run; with a free seed the two runs could
	// differ.
	korvix::test::CScopedEnvironment seed("QUELLBAY_RANDOM_SEED", "1227");
	CScriptedGame game(FrontEndScript);
	SPlayThrough result;
	game.play(120000, &result.Stacks);
	EXPECT_TRUE(game.Player->isDone());
	EXPECT_FALSE(game.Player->hasFailed());
	EXPECT_FALSE(game.Bed.application()->isRunning()) << "Yes ends the program";
	EXPECT_TRUE(game.shotExists("01-menu.png"));
	result.Profile = readFile(game.Bed.Profiles->getUserFilePath());
	return result;
}

TEST(GInputScriptPlayerTest, AScriptPlayedTwiceWithOneSeedRepeatsItsScenesAndProfile)
{
	const SPlayThrough first = playFrontEnd();
	const SPlayThrough second = playFrontEnd();
	// An entry has to match whole: the index of the current command, then the scene stack with the
	// newest scene first. The index counts commands from 0, so 6 is the wait for OkButton, and 15
	// means that all fifteen commands are done while the question is still on screen.
	const auto seen = [&](const std::string& entry) {
		return std::find(first.Stacks.begin(), first.Stacks.end(), entry) != first.Stacks.end();
	};
	EXPECT_TRUE(seen("6: GSelectPlayerInputNameScene > GSelectPlayerScene > GMainMenuScene > GIntroScene > GLogosScene"));
	EXPECT_TRUE(seen("12: GMainMenuScene > GIntroScene > GLogosScene"));
	EXPECT_TRUE(seen("15: GQuitConfirmationScene > GMainMenuScene > GIntroScene > GLogosScene"));
	EXPECT_EQ(first.Stacks, second.Stacks);
	// the typed name, capitals and space as typed
	EXPECT_NE(first.Profile.find("A\0n\0n\0 \0L\0e\0e\0", 0), std::string::npos);
	EXPECT_EQ(first.Profile, second.Profile);
}

TEST(GInputScriptPlayerTest, AFailingLineEndsTheProgramNamingItsLineWithAShot)
{
	struct SCase
	{
		const char* Script;
		const char* Error;
		// what the test does to the bed once the first line has begun
		enum { None, LoseFocus, FailShots } Change;
	};
	// The number in an error is the line in the text, counted from 1, unlike getLineIndex. In the
	// last case the script itself succeeds, but the program is still running afterwards, which
	// counts as a failure named "end" in place of a line.
	const SCase cases[] = {
		{"wait 10\nwait-scene GMapScene 200\n", "p.script:2: GMapScene was not shown within 200 ms (the active scene: GLogosScene)", SCase::None},
		{"wait-visible Scene/NoSuchNode 100\n", "p.script:1: Scene/NoSuchNode was not found within 100 ms", SCase::None},
		{"wait-enabled Logo1\n", "p.script:1: Logo1 is no control", SCase::None},
		{"click-node NoSuchNode\n", "p.script:1: NoSuchNode was not found", SCase::None},
		{"wait 1000\n", "p.script:1: the window lost the focus", SCase::LoseFocus},
		{"wait 100\nshot logo\n", "p.script:2: the window could not be read for the shot logo", SCase::FailShots},
		{"wait 10\n", "p.script:end: the program did not end by itself after the script", SCase::None},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.Script);
		korvix::test::CScopedLogCapture log;
		CScriptedGame game(c.Script);
		game.play(20);
		if (c.Change == SCase::LoseFocus)
			game.Bed.Windows->Focus = 0;
		if (c.Change == SCase::FailShots)
			game.Bed.Windows->FailShot = true;
		game.play(20000);
		EXPECT_TRUE(game.Player->hasFailed());
		EXPECT_FALSE(game.Bed.application()->isRunning());
		EXPECT_TRUE(log.contains(c.Error, ELL_ERROR));
		// The picture has number 01 because no shot was taken before the failure. If the window
		// cannot be read, there is no picture of the failure either.
		EXPECT_EQ(game.shotExists("01-failed.png"), c.Change != SCase::FailShots)
			<< "the screen as the failure left it";
	}
}

TEST(GInputScriptPlayerTest, TheFirstLineWaitsForTheFocus)
{
	// The long second wait keeps the script from finishing, so the index can be read while it is
	// still playing.
	CScriptedGame game("wait 10\nwait 100000\n");
	// No focus at the start only delays the first command, whereas losing it once a command has
	// begun ends the script.
	game.Bed.Windows->Focus = 0;
	game.play(500);
	EXPECT_EQ(game.Player->getLineIndex(), 0u);
	EXPECT_FALSE(game.Player->hasFailed());
	game.Bed.Windows->Focus = game.Bed.Windows->Window;
	game.play(100);
	EXPECT_EQ(game.Player->getLineIndex(), 1u);
}

TEST(GInputScriptPlayerTest, InputGoesThroughTheFitToTheScreenAndShotsAreNumbered)
{
	korvix::test::CScopedLogCapture log;
	CScriptedGame game("wait-scene GLogosScene 20000\nmove 512 384\nkey 65 a\nshot one\nshot two.png\nwait 100000\n");
	game.play(3000);
	// Five commands are done and the sixth, the long wait, is running, so both shots have been
	// taken.
	ASSERT_EQ(game.Player->getLineIndex(), 5u);
	// a 1280 x 1024 screen: the layout scaled by 1.25 between bars of 32 pixels
	EXPECT_EQ(game.Bed.Windows->CursorX, game.Bed.Windows->OriginX + 640);
	// The point 512, 384 is the middle of the 1024 x 768 layout, so the cursor belongs in the
	// middle of the screen: 640 across and 512 down from the window's origin.
	EXPECT_EQ(game.Bed.Windows->CursorY, game.Bed.Windows->OriginY + 32 + 480);
	EXPECT_TRUE(game.shotExists("01-one.png"));
	// The script says "two.png" here and "one" before; both names end in a single ".png".
	EXPECT_TRUE(game.shotExists("02-two.png"));
	EXPECT_EQ(game.Player->getShotCount(), 2);
	EXPECT_FALSE(log.contains("p.script", ELL_ERROR));
}

} // namespace
} // namespace quellbay
