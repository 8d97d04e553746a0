#include "engine/io/IFileSystem.h"

namespace korvix::io {

namespace {
class CFileSystem : public IFileSystem
{
public:
	// opens nothing yet: the real lookup comes with the file system
	irr::io::IReadFile* openFile(const std::string&) override { return nullptr; }
};
} // namespace

IFileSystem* createFileSystem() { return new CFileSystem(); }

} // namespace korvix::io
