/*
 * Opens files below one base folder on disk. A name first gets '/' separators, is refused if it is
 * absolute or leads outside, and is only then tried on disk, as given and after that through a
 * lookup that ignores case. The existence test takes the same path and really opens the file.
 */
#include "engine/io/CFolderArchive.h"

#include "engine/core/CLogger.h"
#include "engine/io/CDiskReadFile.h"
#include "engine/io/DiskLookup.h"
#include "engine/io/FilePaths.h"

#include <algorithm>

namespace korvix::io {

CFolderArchive::CFolderArchive(const std::string& absolutePath) : BasePath(absolutePath)
{
	// Separators are turned first, so that "maps\" becomes "maps/" and gets no second slash; names
	// are later appended with nothing between.
	std::replace(BasePath.begin(), BasePath.end(), '\\', '/');
	if (BasePath.empty() || BasePath.back() != '/')
		BasePath += '/';
}

irr::io::IReadFile* CFolderArchive::openFile(const std::string& name)
{
	std::string asked = name;
	std::replace(asked.begin(), asked.end(), '\\', '/');
	// an absolute name is not in this folder
	if (asked.empty() || !getPathRoot(asked).empty())
		return nullptr;
	if (!isContentPathInside(asked)) {
		getLogger()->logWithSource("Refused a path that leaves the mounted folder", name.c_str(), ELL_ERROR);
		return nullptr;
	}
	const std::string relative = normalizePath(asked);
	if (CDiskReadFile* file = CDiskReadFile::open(BasePath + relative, asked))
		return file;
	std::string found;
	// A match equal to the path just tried would only fail again.
	if (!findOnDisk(BasePath, relative, found) || found == BasePath + relative)
		return nullptr;
	return CDiskReadFile::open(found, asked);
}

int CFolderArchive::findFile(const std::string& name)
{
	irr::io::IReadFile* file = openFile(name);
	if (!file)
		return -1;
	file->drop();
	return 1;
}

} // namespace korvix::io
