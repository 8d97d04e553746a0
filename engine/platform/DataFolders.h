#pragma once

#include <string>

namespace korvix::platform {

// A folder name taken from a setting, made safe as one path level: separators
// and control characters are removed; empty when nothing usable is left ("",
// "." or "..").
std::string cleanFolderName(const std::string& name);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the
// password database's home when $HOME is unset); empty when there is no home.
std::string getUserDataBase();

// The user's data folder: the base, then the cleaned publisher and title
// names; empty when one is missing. Nothing is made here.
std::string getUserDataFolder(const std::string& publisherName, const std::string& titleName);

// Makes each missing level of an absolute path, for this user only (the base
// directory rules ask for that). False, with errno telling why, when a level
// cannot be made.
bool makeFolders(const std::string& path);

// base/publisher/title, each missing level made; empty and logged when it
// cannot be made. The names must already be clean.
std::string makeDataFolder(const std::string& base, const std::string& publisher, const std::string& title);

// base/publisher/title when it exists as a folder this user may write in;
// empty otherwise. Nothing is made and no permission is changed.
std::string findSharedDataFolder(const std::string& base, const std::string& publisher, const std::string& title);

} // namespace korvix::platform
