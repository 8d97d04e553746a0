// A "profile.dat" of arbitrary bytes loaded with an empty and a short key,
// then saved and loaded again: nothing may crash or leak, and the players
// read come back the same.
#include "engine/app/CProfileManager.h"
#include "engine/core/CLogger.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace korvix;

namespace {

// The data folders are one fresh folder; its profile.dat is the fuzz input
// until Input is cleared.
class CFuzzFileSystem : public io::CFileSystem
{
public:
	explicit CFuzzFileSystem(std::string folder) : io::CFileSystem(nullptr), Folder(std::move(folder)) {}

	irr::io::IReadFile* openFile(const std::string& name) override
	{
		if (Input && name == Folder + "/profile.dat")
			return new io::CMemoryFile(Input->data(), static_cast<long>(Input->size()), "profile.dat", false);
		return io::CFileSystem::openFile(name);
	}
	std::string getUserDataDirectory() override { return Folder; }
	std::string getSharedDataDirectory() override { return Folder; }

	std::vector<unsigned char>* Input = nullptr;

private:
	std::string Folder;
};

// A fresh folder for one input, removed with what is in it at the end.
class CWorkFolder
{
public:
	CWorkFolder()
	{
		char pattern[] = "/tmp/profile-fuzz-XXXXXX";
		if (!mkdtemp(pattern))
			std::abort();
		Path = pattern;
	}
	~CWorkFolder()
	{
		std::error_code error;
		std::filesystem::remove_all(Path, error);
	}
	std::string Path;
};

struct SPlayers
{
	std::vector<std::wstring> Names;
	int Active = -1;
};

SPlayers playersOf(const CProfileManager& manager)
{
	SPlayers players;
	for (int i = 0; i < manager.getProfileCount(); ++i) {
		players.Names.push_back(manager.getProfile(i)->getName());
		if (manager.getProfile(i) == manager.getActiveProfile())
			players.Active = i;
	}
	return players;
}

CSmartPointer<CProfileManager> makeManager(io::IFileSystem* fileSystem, CPropertyContainer* settings)
{
	auto manager = CSmartPointer<CProfileManager>::adopt(new CProfileManager(fileSystem, settings));
	manager->getCommonDefaults()->setInt("MusicVolume", 80);
	manager->getPlayerDefaults()->setInt("Level", 1);
	return manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool quiet = (getLogger()->setSink(nullptr), true);
	(void)quiet;
	std::vector<unsigned char> input(data, data + size);
	auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	const CWorkFolder folder;
	auto fileSystem = CSmartPointer<CFuzzFileSystem>::adopt(new CFuzzFileSystem(folder.Path));

	// the plain read first; the scrambled one is also saved and read back
	for (const char* key : {"", "k3"}) {
		settings->setString("ProfilesCryptKey", key);
		fileSystem->Input = &input;
		CSmartPointer<CProfileManager> manager = makeManager(fileSystem.get(), settings.get());
		manager->loadAll();
		const SPlayers read = playersOf(*manager);
		if (read.Names.size() > static_cast<size_t>(CProfileManager::MaximumPlayerCount))
			__builtin_trap();
		if (key[0] == 0)
			continue;

		fileSystem->Input = nullptr;
		if (!manager->saveUserProfiles())
			__builtin_trap();
		manager = nullptr;
		manager = makeManager(fileSystem.get(), settings.get());
		manager->loadAll();
		const SPlayers again = playersOf(*manager);
		if (again.Names != read.Names || again.Active != read.Active)
			__builtin_trap();
	}
	return 0;
}
