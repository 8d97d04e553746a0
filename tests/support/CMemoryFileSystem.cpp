/*
 * Serves reads from Files alone: a name that is missing gives null, with no second try on the
 * disk.
 */
#include "tests/support/CMemoryFileSystem.h"

#include <cstring>

namespace korvix::test {

irr::io::IReadFile* CMemoryFileSystem::openFile(const std::string& name)
{
	Opened.push_back(name);
	const auto found = Files.find(name);
	if (found == Files.end())
		return nullptr;
	const std::string& bytes = found->second;
	// The reader works on a copy, so a later change to Files does not reach a file already open.
	char* memory = new char[bytes.size() + 1];
	std::memcpy(memory, bytes.data(), bytes.size());
	return createMemoryReadFile(memory, static_cast<long>(bytes.size()), name, true);
}

} // namespace korvix::test
