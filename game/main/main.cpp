/*
 * Runs the program from start to exit code. It sets up logging, crash handling and the single
 * instance check, loads an input script if one is given, then creates the application and the game
 * on top of it and runs them. Once the game object exists, every exit goes through one teardown
 * function; earlier exits clean up the little that exists by then.
 */
#include "engine/app/CApplication.h"
#include "engine/app/EngineShutdown.h"
#include "engine/core/CLogger.h"
#include "engine/core/CStderrLogSink.h"
#include "engine/core/TextConversion.h"
#include "engine/platform/CCrashHandler.h"
#include "engine/platform/CSingleInstanceGuard.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ProgramFolder.h"
#include "game/app/GGameApplication.h"
#include "game/app/GInputScript.h"
#include "game/app/GInputScriptPlayer.h"
#include "game/app/GSteppedClock.h"
#include "game/app/GameSettings.h"
#include "game/app/GameTestSeams.h"
#include "game/app/ProgramPaths.h"
#include "game/main/GameStart.h"

using namespace korvix;
using namespace quellbay;

namespace {

const char* const InstanceObjectName = "Quellbay Game Instance";
// the input script cannot be read
const int BadScriptExitCode = 2;

// The game's data folder, from the same settings the file system reads once
// the application has them.
std::string dataFolder()
{
	return platform::getUserDataFolder(toUtf8(findEngineSetting("PublisherName")), toUtf8(findEngineSetting("TitleName")));
}

// Tears down in reverse order of creation: the game first, since it was built on the application,
// then the application, then the engine's singletons.
int finish(CSmartPointer<GGameApplication>& game, CApplication* application, int exitCode)
{
	if (game)
		game->shutdown();
	// Clears the caller's pointer too, so the game is not released only when main ends, after the
	// engine has gone.
	game = nullptr;
	if (application)
		application->drop();
	shutdownEngineSingletons();
	return exitCode;
}

} // namespace

int main()
{
	// The temporary pointer lets go at the end of this statement, so the sink relies on the logger
	// holding a reference of its own.
	getLogger()->setSink(CSmartPointer<ILogSink>::adopt(new CStderrLogSink()).get());
	// the program's own file, not what the command line claims
	setProgramPath(fromUtf8(platform::getProgramPath()));

	const std::string data = dataFolder();
	platform::CCrashHandler::install(data);
	// Being local to main, the guard lasts until after the teardown, so the instance stays claimed
	// while the game shuts down.
	platform::CSingleInstanceGuard instanceGuard(InstanceObjectName, data);
	// the guard has brought the running instance's window to the front
	if (instanceGuard.isAnotherInstance()) {
		// The application does not exist yet, so only the logger is taken down.
		destroyLogger();
		return 0;
	}

	// a scripted run plays its script on a clock of its own
	CSmartPointer<GInputScript> script;
	CSmartPointer<GSteppedClock> steppedClock;
	const std::string scriptPath = getInputScriptPath();
	if (!scriptPath.empty()) {
		script = CSmartPointer<GInputScript>::adopt(new GInputScript());
		std::string error;
		if (!script->load(scriptPath, error)) {
			getLogger()->log(error.c_str(), ELL_ERROR);
			destroyLogger();
			return BadScriptExitCode;
		}
		steppedClock = CSmartPointer<GSteppedClock>::adopt(new GSteppedClock());
	}

	// the engine's defaults; the game makes its window in init
	SApplicationParameters parameters;
	// Null unless a script was loaded.
	parameters.Clock = steppedClock.get();
	CApplication* application = createApplication(parameters);
	if (!application) {
		getLogger()->log("Failed to initialize game", ELL_ERROR);
		shutdownEngineSingletons();
		return 1;
	}
	auto game = CSmartPointer<GGameApplication>::adopt(new GGameApplication(makeGameStart(), application));
	if (!game->init(std::string())) {
		getLogger()->log("Failed to initialize game", ELL_ERROR);
		return finish(game, application, 1);
	}
	// Has to follow init, because the window does not exist before it.
	if (platform::IWindowSystem* windows = application->getWindowSystem())
		instanceGuard.setWindow(static_cast<uint32_t>(windows->getNativeWindowId(application->getWindowHandle())));
	CSmartPointer<GInputScriptPlayer> player;
	if (script) {
		player = CSmartPointer<GInputScriptPlayer>::adopt(
			new GInputScriptPlayer(script.get(), game.get(), steppedClock.get(), getShotFolder()));
		application->addEventListener(player.get(), GInputScriptPlayer::ListenerPriority);
	}
	const bool ran = game->run();
	int exitCode = ran ? 0 : 1;
	if (player) {
		// Taken off before the teardown, while the application still exists.
		application->removeEventListener(player.get());
		// This line is only for a script that was cut short; one that failed gets no message here.
		if (!player->hasFailed() && !player->isDone())
			getLogger()->log((script->getFileName() + ": the program ended before the script did").c_str(), ELL_ERROR);
		// The script's outcome wins over the run's: if the run fails with the script unfinished,
		// the exit code is the player's and not 1.
		if (player->hasFailed() || !player->isDone())
			exitCode = GInputScriptPlayer::FailedExitCode;
	}
	if (!ran)
		getLogger()->log("Failed to run game", ELL_ERROR);
	return finish(game, application, exitCode);
}
