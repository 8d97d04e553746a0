/*
 * Logs each name before the lookup, so Opened also holds names that are in neither Files nor the
 * base file system.
 */
#include "tests/support/CFileMapFileSystem.h"

#include "tests/support/SoundFiles.h"

namespace korvix::test {

irr::io::IReadFile* CFileMapFileSystem::openFile(const std::string& name)
{
	Opened.push_back(name);
	auto found = Files.find(name);
	if (found == Files.end())
		return io::CFileSystem::openFile(name);
	return createMemoryFile(found->second, name);
}

} // namespace korvix::test
