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
#include "game/app/GameSettings.h"
#include "game/app/ProgramPaths.h"
#include "game/main/GameStart.h"

using namespace korvix;
using namespace quellbay;

namespace {

const char* const InstanceObjectName = "Quellbay Game Instance";

// The game's data folder, from the same settings the file system reads once
// the application has them.
std::string dataFolder()
{
	return platform::getUserDataFolder(toUtf8(findEngineSetting("PublisherName")), toUtf8(findEngineSetting("TitleName")));
}

int finish(CSmartPointer<GGameApplication>& game, CApplication* application, int exitCode)
{
	if (game)
		game->shutdown();
	game = nullptr;
	if (application)
		application->drop();
	shutdownEngineSingletons();
	return exitCode;
}

} // namespace

int main()
{
	getLogger()->setSink(CSmartPointer<ILogSink>::adopt(new CStderrLogSink()).get());
	// the program's own file, not what the command line claims
	setProgramPath(fromUtf8(platform::getProgramPath()));

	const std::string data = dataFolder();
	platform::CCrashHandler::install(data);
	platform::CSingleInstanceGuard instanceGuard(InstanceObjectName, data);
	// the guard has brought the running instance's window to the front
	if (instanceGuard.isAnotherInstance()) {
		destroyLogger();
		return 0;
	}

	// the engine's defaults; the game makes its window in init
	CApplication* application = createApplication(SApplicationParameters());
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
	if (platform::IWindowSystem* windows = application->getWindowSystem())
		instanceGuard.setWindow(static_cast<uint32_t>(windows->getNativeWindowId(application->getWindowHandle())));
	if (!game->run()) {
		getLogger()->log("Failed to run game", ELL_ERROR);
		return finish(game, application, 1);
	}
	return finish(game, application, 0);
}
