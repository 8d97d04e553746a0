#include "engine/app/CApplication.h"
#include "engine/core/CLogger.h"
#include "engine/app/EngineShutdown.h"
#include "engine/core/CStderrLogSink.h"
#include "engine/core/SystemEvents.h"
#include "engine/platform/CCrashHandler.h"
#include "engine/platform/CSingleInstanceGuard.h"
#include "engine/platform/DataFolders.h"
#include "game/app/GSceneHost.h"

#include <irrlicht.h>

using namespace korvix;

namespace {

// The game's data folder levels; the settings "PublisherName" and "TitleName"
// hold the same once the application exists.
const char* const PublisherName = "Brenmoor";
const char* const TitleName = "Quellbay";
const char* const InstanceObjectName = "Quellbay Game Instance";

} // namespace

int main()
{
	getLogger()->setSink(CSmartPointer<ILogSink>::adopt(new CStderrLogSink()).get());

	const std::string dataFolder = platform::getUserDataFolder(PublisherName, TitleName);
	platform::CCrashHandler::install(dataFolder);
	platform::CSingleInstanceGuard instanceGuard(InstanceObjectName, dataFolder);
	// the guard has brought the running instance's window to the front
	if (instanceGuard.isAnotherInstance()) {
		destroyLogger();
		return 0;
	}

	SApplicationParameters parameters;
	parameters.DriverType = EDT_OPENGL_DRIVER;
	parameters.Width = 1024;
	parameters.Height = 768;
	parameters.Bits = 32;
	CApplication* application = createApplication(parameters);
	if (!application) {
		getLogger()->log("Failed to initialize game", ELL_ERROR);
		shutdownEngineSingletons();
		return 1;
	}
	if (platform::IWindowSystem* windows = application->getWindowSystem())
		instanceGuard.setWindow(static_cast<uint32_t>(windows->getNativeWindowId(application->getWindowHandle())));
	application->setUpdateStep(10);
	application->setMinFrameTime(10);

	auto scenes = CSmartPointer<quellbay::GSceneHost>::adopt(new quellbay::GSceneHost(application));
	if (scenes->mountAssets()) {
		// until the game's start-up loading does it: the list of content every scene may use
		scenes->loadFirst("LoadFirst.xml");
		scenes->showSceneFile("scenes/Main.kscn");
	}
	const bool ran = application->run();
	scenes->shutdown();
	scenes = nullptr;
	application->drop();
	if (!ran)
		getLogger()->log("Failed to run game", ELL_ERROR);
	shutdownEngineSingletons();
	return ran ? 0 : 1;
}
