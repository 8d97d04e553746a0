#pragma once

#include <string>

namespace korvix::io {

// A folder name from a setting, without separators; empty when nothing usable
// is left ("", "." or "..").
std::string cleanFolderName(const std::string& name);

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the
// password database's home when $HOME is unset); empty when there is no home.
std::string getUserDataBase();

// base/publisher/title, each missing level created (base too) for this user
// only; empty and logged when a level cannot be made.
std::string makeDataFolder(const std::string& base, const std::string& publisher, const std::string& title);

// base/publisher/title when it exists as a folder this user may write in;
// empty otherwise. Nothing is created.
std::string findSharedDataFolder(const std::string& base, const std::string& publisher, const std::string& title);

} // namespace korvix::io
