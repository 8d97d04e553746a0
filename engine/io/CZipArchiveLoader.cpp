/*
 * Recognises zip files by content or by name and opens them as archives, either from an open file
 * or from a name resolved through the file system.
 */
#include "engine/io/CZipArchiveLoader.h"

#include "engine/io/ArchiveNames.h"
#include "engine/io/CZipArchive.h"
#include "engine/io/IFileSystem.h"

namespace korvix::io {

bool CZipArchiveLoader::recognises(irr::io::IReadFile* file)
{
	// Reads from the current position and leaves the file four bytes further on; a short read
	// counts as no match.
	uint8_t bytes[4] = {};
	if (!file || file->read(bytes, sizeof(bytes)) != static_cast<irr::s32>(sizeof(bytes)))
		return false;
	return bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
}

bool CZipArchiveLoader::acceptsName(const std::string& name)
{
	const std::string extension = getFileExtension(name);
	return equalsIgnoringAsciiCase(extension, "zip") || equalsIgnoringAsciiCase(extension, "pk3");
}

IArchive* CZipArchiveLoader::createArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return nullptr;
	// Undoes the reading done by recognises.
	file->seek(0);
	return new CZipArchive(file, ignoreCase, ignorePaths);
}

IArchive* CZipArchiveLoader::createArchive(const std::string& name, bool ignoreCase, bool ignorePaths)
{
	// Takes over the reference from openFile, so it is released on return.
	CSmartPointer<irr::io::IReadFile> file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(name));
	return file ? createArchive(file.get(), ignoreCase, ignorePaths) : nullptr;
}

} // namespace korvix::io
