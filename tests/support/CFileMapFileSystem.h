#pragma once

#include "engine/io/IFileSystem.h"

#include <map>
#include <string>
#include <vector>

namespace korvix::test {

// A file system over named byte blocks; records every name it is asked for.
class CFileMapFileSystem : public io::IFileSystem
{
public:
	irr::io::IReadFile* openFile(const std::string& name) override;

	std::map<std::string, std::vector<uint8_t>> Files;
	std::vector<std::string> Opened;
};

} // namespace korvix::test
