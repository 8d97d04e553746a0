#include "engine/platform/DataFolders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvix::platform {

std::string cleanFolderName(const std::string& name)
{
	std::string cleaned;
	for (const char c : name) {
		if (c != '/' && c != '\\' && c != '\0')
			cleaned += c;
	}
	for (size_t at = cleaned.find(".."); at != std::string::npos; at = cleaned.find(".."))
		cleaned.erase(at, 2);
	// "." alone would name the level above
	if (cleaned == ".")
		cleaned.clear();
	return cleaned;
}

namespace {

std::string homeFolder()
{
	const char* home = std::getenv("HOME");
	if (home && home[0] == '/')
		return home;
	std::vector<char> buffer(16384);
	passwd entry{};
	passwd* found = nullptr;
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
		return found->pw_dir;
	return std::string();
}

void appendLevel(std::string& path, const std::string& level)
{
	if (level.empty())
		return;
	path += '/';
	path += level;
}

} // namespace

std::string getUserDataFolder(const std::string& publisherName, const std::string& titleName)
{
	std::string folder;
	const char* dataHome = std::getenv("XDG_DATA_HOME");
	// the base directory rules ignore a relative value
	if (dataHome && dataHome[0] == '/')
		folder = dataHome;
	else
		folder = homeFolder() + "/.local/share";
	while (folder.size() > 1 && folder.back() == '/')
		folder.pop_back();
	appendLevel(folder, cleanFolderName(publisherName));
	appendLevel(folder, cleanFolderName(titleName));
	return folder;
}

bool makeFolders(const std::string& path)
{
	if (path.empty() || path[0] != '/')
		return false;
	for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
		const std::string level = path.substr(0, at);
		if (mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
			return false;
		if (at == std::string::npos)
			break;
	}
	struct stat info{};
	return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace korvix::platform
