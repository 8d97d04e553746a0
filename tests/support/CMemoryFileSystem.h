#pragma once

#include "engine/io/CFileSystem.h"

#include <map>
#include <string>
#include <vector>

namespace korvix::test {

// The engine's file system whose reading comes from files the test puts in
// memory, looked up by the exact name asked for; every name asked is kept.
// Writing goes to the disk as usual.
class CMemoryFileSystem : public io::CFileSystem
{
public:
	CMemoryFileSystem() : io::CFileSystem(nullptr) {}

	irr::io::IReadFile* openFile(const std::string& name) override;

	std::map<std::string, std::string> Files;
	std::vector<std::string> Opened;
};

} // namespace korvix::test
