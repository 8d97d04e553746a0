/*
 * Works out where the user's data is kept and creates or finds the folder for a publisher and
 * title there. getUserDataBase gives the base path that the other two functions can extend. An
 * empty string means failure throughout.
 */
#include "engine/io/DataFolders.h"

#include "engine/core/CLogger.h"
#include "engine/io/DiskLookup.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvix::io {

std::string cleanFolderName(const std::string& name)
{
	std::string cleaned;
	for (char c : name) {
		// The unsigned cast keeps UTF-8 bytes above 0x7F, which are negative where char is signed.
		if (c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
			cleaned += c;
	}
	// Tested after the removal, as "./." only then becomes "..".
	if (cleaned == "." || cleaned == "..")
		return {};
	return cleaned;
}

std::string getUserDataBase()
{
	const char* dataHome = std::getenv("XDG_DATA_HOME");
	// Only an absolute path counts; a relative one falls through to the home folder.
	if (dataHome && dataHome[0] == '/')
		return dataHome;

	std::string home;
	const char* homeVariable = std::getenv("HOME");
	if (homeVariable && homeVariable[0] == '/') {
		home = homeVariable;
	} else {
		std::vector<char> buffer(16384);
		passwd entry;
		passwd* result = nullptr;
		// The entry's strings lie in buffer, so the folder is copied into home before buffer goes
		// away.
		if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
			result->pw_dir[0] == '/')
			home = result->pw_dir;
	}
	if (home.empty())
		return {};
	while (home.size() > 1 && home.back() == '/')
		home.pop_back();
	// A home of "/" is dropped to avoid a double slash: the result is "/.local/share".
	return (home == "/" ? std::string() : home) + "/.local/share";
}

std::string makeDataFolder(const std::string& base, const std::string& publisher, const std::string& title)
{
	if (base.empty() || base[0] != '/' || publisher.empty() || title.empty()) {
		getLogger()->log("No data folder: the home folder or the publisher or title name is missing", ELL_ERROR);
		return {};
	}
	// every level from the root down, so that a fresh home gets .local/share too
	std::string path;
	std::vector<std::string> levels;
	// Skips the leading slash; empty levels are left out, so "/home//u/" gives "home" and "u".
	size_t start = 1;
	while (start <= base.size()) {
		size_t end = base.find('/', start);
		if (end == std::string::npos)
			end = base.size();
		if (end > start)
			levels.push_back(base.substr(start, end - start));
		start = end + 1;
	}
	levels.push_back(publisher);
	levels.push_back(title);
	for (const std::string& level : levels) {
		path += "/" + level;
		// the user's own data: private, as the base directory rules ask
		if (!makeFolder(path, 0700)) {
			getLogger()->logWithSource("Could not create the data folder", path.c_str(), ELL_ERROR);
			return {};
		}
	}
	return path;
}

// Creates and logs nothing: the folder must already exist and allow this user to enter it and add
// files.
std::string findSharedDataFolder(const std::string& base, const std::string& publisher, const std::string& title)
{
	if (base.empty() || publisher.empty() || title.empty())
		return {};
	const std::string path = base + "/" + publisher + "/" + title;
	struct stat info;
	if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(path.c_str(), W_OK | X_OK) != 0)
		return {};
	return path;
}

} // namespace korvix::io
