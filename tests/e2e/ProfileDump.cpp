// Prints the user's saved profiles as the engine's profile manager reads them
// (the data folder of XDG_DATA_HOME, the game's settings): one "Name = value"
// line a setting, under a heading for the common profile and each player.
#include "engine/app/CProfileManager.h"
#include "engine/app/EngineShutdown.h"
#include "engine/core/CLogger.h"
#include "engine/core/TextConversion.h"
#include "engine/io/IFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "engine/properties/PropertyData.h"
#include "game/app/GameSettings.h"

#include <cstdio>

using namespace korvix;

namespace {

void printSettings(const CPropertyContainer& settings)
{
	for (int i = 0; i < settings.getCount(); ++i)
		std::printf("  %s = %s\n", settings.getNameAt(i).c_str(), propertyToString(settings.getPropertyDataAt(i)).c_str());
}

} // namespace

int main()
{
	int status = 1;
	{
		auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		quellbay::writeEngineSettings(settings.get());
		auto files = CSmartPointer<io::IFileSystem>::adopt(io::createFileSystem(settings.get()));
		auto profiles = CSmartPointer<CProfileManager>::adopt(new CProfileManager(files.get(), settings.get()));
		if (profiles->loadUserProfiles()) {
			std::printf("Common profile\n");
			printSettings(*profiles->getCommonProfile());
			for (int i = 0; i < profiles->getProfileCount(); ++i) {
				const CProfile* player = profiles->getProfile(i);
				std::printf("Player \"%s\"%s\n", toUtf8(player->getName()).c_str(),
					player == profiles->getActiveProfile() ? " (active)" : "");
				printSettings(*player);
			}
			status = 0;
		} else {
			std::fprintf(stderr, "No profiles could be read from %s\n", profiles->getUserFilePath().c_str());
		}
	}
	shutdownEngineSingletons();
	return status;
}
