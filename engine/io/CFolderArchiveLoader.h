#pragma once

#include "engine/io/IArchiveLoader.h"

namespace korvix::io {

class IFileSystem;

// Disk folders, named without an extension.
class CFolderArchiveLoader : public IArchiveLoader
{
public:
	// The file system owns the loader; it is not counted.
	explicit CFolderArchiveLoader(IFileSystem* fileSystem) : FileSystem(fileSystem) {}

	bool recognises(irr::io::IReadFile*) override { return false; }
	bool acceptsName(const std::string& name) override;
	IArchive* createArchive(irr::io::IReadFile*, bool, bool) override { return nullptr; }
	IArchive* createArchive(const std::string& name, bool ignoreCase, bool ignorePaths) override;

private:
	IFileSystem* FileSystem;
};

} // namespace korvix::io
