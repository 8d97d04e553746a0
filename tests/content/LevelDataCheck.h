#pragma once

#include <string>
#include <vector>

namespace korvix {
namespace io {
class IFileSystem;
}
namespace test {

class CContentCheckBed;
class CContentReferences;

// Whether a file with this root element is one of the game's level data files.
bool isLevelDataRoot(const std::wstring& root);

// Reads a level data file through the game's reader of its kind: it must read
// to its end tag and warn of nothing but Types whose classes are not built
// yet. Its texts' keys and its cues go to the references check; comic scenes
// must exist. Answers the problems found, one line each.
std::vector<std::string> checkLevelData(
	CContentCheckBed& bed, const std::string& name, const std::wstring& root, CContentReferences& references);

} // namespace test
} // namespace korvix
