/*
 * Builds, creates and checks the folders that hold a user's data. Paths are put together from a
 * base and two names, and an empty string is the answer for failure throughout, so callers test
 * for that. getUserDataFolder cleans its names itself, while makeDataFolder and
 * findSharedDataFolder join theirs as given.
 */
#include "engine/platform/DataFolders.h"

#include "engine/core/CLogger.h"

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
		// The cast keeps UTF-8 bytes from 0x80 up, which are negative where char is signed.
		if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
			cleaned += c;
	}
	// Tested after the removal, because that can produce these names: "./." becomes "..".
	if (cleaned == "." || cleaned == "..")
		return {};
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
	// A zero result with found still null means that the user has no entry. pw_dir points into
	// buffer, so returning it as a string copies it in time.
	if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
		found->pw_dir[0] == '/')
		return found->pw_dir;
	return {};
}

} // namespace

std::string getUserDataBase()
{
	const char* dataHome = std::getenv("XDG_DATA_HOME");
	// the base directory rules ignore a relative value
	if (dataHome && dataHome[0] == '/')
		return dataHome;
	std::string home = homeFolder();
	if (home.empty())
		return {};
	while (home.size() > 1 && home.back() == '/')
		home.pop_back();
	// A home of "/" gives "/.local/share" and not "//.local/share".
	return (home == "/" ? std::string() : home) + "/.local/share";
}

std::string getUserDataFolder(const std::string& publisherName, const std::string& titleName)
{
	std::string base = getUserDataBase();
	const std::string publisher = cleanFolderName(publisherName);
	const std::string title = cleanFolderName(titleName);
	if (base.empty() || publisher.empty() || title.empty())
		return {};
	while (base.size() > 1 && base.back() == '/')
		base.pop_back();
	return base + "/" + publisher + "/" + title;
}

bool makeFolders(const std::string& path)
{
	if (path.empty() || path[0] != '/') {
		errno = EINVAL;
		return false;
	}
	// Goes through the prefixes from the top: "/a/b/c" tries "/a", "/a/b", then the whole path
	// when find answers npos. A level that exists is accepted and keeps its permissions; a prefix
	// ending in "/" comes from a doubled or final slash and is skipped.
	for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
		const std::string level = path.substr(0, at);
		if (!level.empty() && level.back() != '/' && mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
			return false;
		if (at == std::string::npos)
			break;
	}
	struct stat info{};
	// EEXIST is also what mkdir reports for a plain file, so the last level is checked to be a
	// folder.
	if (stat(path.c_str(), &info) != 0)
		return false;
	if (!S_ISDIR(info.st_mode)) {
		errno = ENOTDIR;
		return false;
	}
	return true;
}

std::string makeDataFolder(const std::string& base, const std::string& publisher, const std::string& title)
{
	if (base.empty() || base[0] != '/' || publisher.empty() || title.empty()) {
		getLogger()->log("No data folder: the home folder or the publisher or title name is missing", ELL_ERROR);
		return {};
	}
	const std::string path = base + "/" + publisher + "/" + title;
	if (!makeFolders(path)) {
		getLogger()->logWithSource("Could not create the data folder", path.c_str(), ELL_ERROR);
		return {};
	}
	return path;
}

std::string findSharedDataFolder(const std::string& base, const std::string& publisher, const std::string& title)
{
	if (base.empty() || publisher.empty() || title.empty())
		return {};
	const std::string path = base + "/" + publisher + "/" + title;
	struct stat info{};
	// Making files in a folder needs both write and search permission on it.
	if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(path.c_str(), W_OK | X_OK) != 0)
		return {};
	return path;
}

} // namespace korvix::platform
