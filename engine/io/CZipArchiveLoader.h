#pragma once

#include "engine/io/IArchiveLoader.h"

namespace korvix::io {

class IFileSystem;

// Zip and pk3 files.
class CZipArchiveLoader : public IArchiveLoader
{
public:
	// The file system owns the loader; it is not counted.
	explicit CZipArchiveLoader(IFileSystem* fileSystem) : FileSystem(fileSystem) {}

	bool recognises(irr::io::IReadFile* file) override;
	bool acceptsName(const std::string& name) override;
	IArchive* createArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths) override;
	IArchive* createArchive(const std::string& name, bool ignoreCase, bool ignorePaths) override;

private:
	IFileSystem* FileSystem;
};

} // namespace korvix::io
