#pragma once

#include "engine/io/CFileSystem.h"

#include <map>
#include <string>
#include <vector>

namespace korvix::test {

// The engine's file system, with named byte blocks in front of the disk;
// records every name it is asked to open.
class CFileMapFileSystem : public io::CFileSystem
{
public:
	CFileMapFileSystem() : io::CFileSystem(nullptr) {}

	irr::io::IReadFile* openFile(const std::string& name) override;

	std::map<std::string, std::vector<uint8_t>> Files;
	std::vector<std::string> Opened;
};

} // namespace korvix::test
