#pragma once

#include <string>

namespace korvix::platform {

// A folder name taken from a setting, made safe as one path level: separators
// and ".." are removed, so it cannot climb out or go deeper.
std::string cleanFolderName(const std::string& name);

// The user's data folder: $XDG_DATA_HOME (an absolute path, else
// ~/.local/share), then the cleaned publisher and title names. No trailing
// "/". The folder is not made here.
std::string getUserDataFolder(const std::string& publisherName, const std::string& titleName);

// Makes each missing level of an absolute path (mode 0755 less the umask).
bool makeFolders(const std::string& path);

} // namespace korvix::platform
