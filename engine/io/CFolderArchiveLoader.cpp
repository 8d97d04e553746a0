#include "engine/io/CFolderArchiveLoader.h"

#include "engine/io/CFolderArchive.h"
#include "engine/io/DiskLookup.h"
#include "engine/io/IFileSystem.h"

#include <algorithm>
#include <sys/stat.h>

namespace korvix::io {

bool CFolderArchiveLoader::acceptsName(const std::string& name)
{
	// only the last part counts: "./assets" and "game.v2/assets" are folders too
	return getFileExtension(getFileNamePart(name)).empty();
}

IArchive* CFolderArchiveLoader::createArchive(const std::string& name, bool, bool)
{
	std::string path = FileSystem->getAbsolutePath(name);
	if (path.empty())
		return nullptr;
	std::string found;
	if (!findOnDisk("/", path.substr(1), found))
		return nullptr;
	// asked of the disk, not by changing the process's working folder, which
	// other threads rely on
	struct stat info;
	if (stat(found.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		return nullptr;
	return new CFolderArchive(found);
}

} // namespace korvix::io
