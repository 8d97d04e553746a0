#include "tests/support/CFileMapFileSystem.h"

#include "tests/support/CBufferReadFile.h"

namespace korvix::test {

irr::io::IReadFile* CFileMapFileSystem::openFile(const std::string& name)
{
	Opened.push_back(name);
	auto found = Files.find(name);
	if (found == Files.end())
		return nullptr;
	return new CBufferReadFile(found->second, name);
}

} // namespace korvix::test
