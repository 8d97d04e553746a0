#pragma once

#include <string>

namespace korvix::io {
class IFileSystem;
}

namespace quellbay {

class GLevelPaths;

// Loads the paths file that a game's "HintPaths" names (a path inside the
// content) into paths, replacing what they held. False, logged, and the paths
// as they were when the path is refused or the file does not open.
bool loadHintPaths(korvix::io::IFileSystem* files, const std::string& path, GLevelPaths& paths);

} // namespace quellbay
