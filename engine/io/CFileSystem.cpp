/*
 * Finds files by name on the disk and in mounted archives, and mounts those archives through a
 * list of loaders. Opening and existence checks first pass the name through preparePath(); opening
 * then tries the disk before the archives, which are asked in the order they were mounted. Loaders
 * and Archives hold counted references, while the archive pointers that addArchive() and
 * getArchive() answer are borrowed from the list.
 */
#include "engine/io/CFileSystem.h"

#include "engine/core/CLogger.h"
#include "engine/core/CRandom.h"
#include "engine/core/TextConversion.h"
#include "engine/io/CDiskReadFile.h"
#include "engine/io/CDiskWriteFile.h"
#include "engine/io/CEncryptedArchiveLoader.h"
#include "engine/io/CFileList.h"
#include "engine/io/CFolderArchiveLoader.h"
#include "engine/io/CMemoryFile.h"
#include "engine/io/CZipArchiveLoader.h"
#include "engine/io/DiskLookup.h"
#include "engine/io/ISettingsSource.h"
#include "engine/io/IXMLReader.h"
#include "engine/io/IXMLWriter.h"
#include "engine/platform/DataFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <unistd.h>

namespace korvix::io {

namespace {

// Bounds the search, so that a crowded folder ends in a logged error and not in an endless loop.
constexpr int MaximumTempNameAttempts = 100000;

// the engine's Mersenne Twister stream, as every other random draw
std::function<uint32_t()> makeDefaultRandomSource()
{
	return []() { return getRandom()->nextMT(); };
}

std::string withForwardSlashes(const std::string& name)
{
	std::string path = name;
	std::replace(path.begin(), path.end(), '\\', '/');
	return path;
}

} // namespace

IFileSystem* createFileSystem(ISettingsSource* settings) { return new CFileSystem(settings); }

CFileSystem::CFileSystem(ISettingsSource* settings) : Settings(settings), RandomSource(makeDefaultRandomSource())
{
	// the order is the order in which the loaders are asked
	addArchiveLoader(new CEncryptedArchiveLoader(this, settings));
	addArchiveLoader(new CZipArchiveLoader(this));
	addArchiveLoader(new CFolderArchiveLoader(this));
}

CFileSystem::~CFileSystem()
{
	// The archives go first, in the order they were mounted, and the loaders after them; clear()
	// alone would leave the order within each list open.
	for (auto& archive : Archives)
		archive = nullptr;
	Archives.clear();
	for (auto& loader : Loaders)
		loader = nullptr;
	Loaders.clear();
}

bool CFileSystem::preparePath(const std::string& name, std::string& path) const
{
	// Slashes are turned first so that the checks see one separator only: "maps\..\a.txt" reaches
	// them as "maps/../a.txt". path is written even when the answer is false, so callers must test
	// the answer.
	path = withForwardSlashes(name);
	if (path.empty())
		return false;
	// Only a name without a root has to stay inside the content folders; a rooted one goes
	// straight to normalizing.
	if (getPathRoot(path).empty() && !isContentPathInside(path)) {
		getLogger()->logWithSource("Refused a path that leaves the content folders", name.c_str(), ELL_ERROR);
		return false;
	}
	path = normalizePath(path);
	// Callers look at path[0] without a test of their own, so an empty result must count as a
	// failure.
	return !path.empty();
}

bool CFileSystem::fileExists(const std::string& name, bool alsoArchives)
{
	std::string path;
	if (!preparePath(name, path))
		return false;
	if (alsoArchives) {
		// The order against the disk does not matter here, since only yes or no is answered.
		for (const auto& archive : Archives) {
			if (archive->findFile(path) != -1)
				return true;
		}
	}
	// An absolute path is split into its root and the rest: "/data/a.txt" becomes "/" and
	// "data/a.txt". A relative one is looked up with an empty base.
	std::string found;
	// a folder counts
	return path[0] == '/' ? findOnDisk("/", path.substr(1), found) : findOnDisk("", path, found);
}

// std::remove also deletes a folder, provided it is empty.
bool CFileSystem::removeFile(const std::string& name) { return std::remove(withForwardSlashes(name).c_str()) == 0; }

bool CFileSystem::renameFile(const std::string& oldName, const std::string& newName)
{
	// An existing file called newName is replaced in one step; a rename to another mounted disk
	// fails.
	return std::rename(withForwardSlashes(oldName).c_str(), withForwardSlashes(newName).c_str()) == 0;
}

std::string CFileSystem::getTempFileName(const std::string& folder, const std::string& prefix)
{
	for (int attempt = 0; attempt < MaximumTempNameAttempts; ++attempt) {
		char digits[7];
		// The remainder runs from 0 to 999998, so six digits always suffice and the seventh char
		// holds the terminator. A draw of 42 gives "000042".
		std::snprintf(digits, sizeof(digits), "%06u", static_cast<unsigned>(RandomSource() % 999999u));
		const std::string candidate = prefix + digits;
		// Archives are left out of the check. Nothing is created, so the name is known to be free
		// only at this moment, and it is answered without the folder.
		if (!fileExists(folder.empty() ? candidate : folder + "/" + candidate, false))
			return candidate;
	}
	getLogger()->logWithSource("No free temporary name in", folder.c_str(), ELL_ERROR);
	return {};
}

irr::io::IReadFile* CFileSystem::openFile(const std::string& name)
{
	std::string path;
	if (!preparePath(name, path))
		return nullptr;
	// The exact spelling is tried first; the lookup on the disk is needed only when that fails.
	if (CDiskReadFile* file = CDiskReadFile::open(path, path))
		return file;
	std::string found;
	const bool onDisk = path[0] == '/' ? findOnDisk("/", path.substr(1), found) : findOnDisk("", path, found);
	// the same name again would be refused again
	if (onDisk && found != path) {
		// The file still reports path, the name as it was prepared, and not the spelling found on
		// the disk.
		if (CDiskReadFile* file = CDiskReadFile::open(found, path))
			return file;
	}
	for (const auto& archive : Archives) {
		// An archive that gives null, for a missing entry or one it cannot open, passes the search
		// on to the next.
		if (irr::io::IReadFile* file = archive->openFile(path))
			return file;
	}
	return nullptr;
}

irr::io::IWriteFile* CFileSystem::openFileForWriting(const std::string& name, bool append)
{
	return CDiskWriteFile::open(withForwardSlashes(name), append);
}

IArchive* CFileSystem::addArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return nullptr;
	for (const auto& loader : Loaders) {
		// Each loader gets the file from its start, as the one before may have moved the position.
		file->seek(0);
		if (!loader->recognises(file))
			continue;
		file->seek(0);
		CSmartPointer<IArchive> archive =
			CSmartPointer<IArchive>::adopt(loader->createArchive(file, ignoreCase, ignorePaths));
		// Recognising the content does not guarantee an archive; when none comes out, the next
		// loader has its turn.
		if (archive) {
			Archives.push_back(archive);
			return archive.get();
		}
	}
	getLogger()->logWithSource("Could not create archive for", file->getFileName().c_str(), ELL_ERROR);
	return nullptr;
}

IArchive* CFileSystem::addArchive(const std::string& name, bool ignoreCase, bool ignorePaths)
{
	// The first round goes by name alone and leaves the opening to the loader. One that accepts
	// the name but creates nothing does not end the search.
	for (const auto& loader : Loaders) {
		if (!loader->acceptsName(name))
			continue;
		CSmartPointer<IArchive> archive =
			CSmartPointer<IArchive>::adopt(loader->createArchive(name, ignoreCase, ignorePaths));
		if (archive) {
			Archives.push_back(archive);
			return archive.get();
		}
	}
	// by content, so that a name inside an archive mounted earlier can be mounted too
	CSmartPointer<irr::io::IReadFile> file = CSmartPointer<irr::io::IReadFile>::adopt(openFile(name));
	if (file) {
		for (const auto& loader : Loaders) {
			file->seek(0);
			if (!loader->recognises(file.get()))
				continue;
			file->seek(0);
			CSmartPointer<IArchive> archive =
				CSmartPointer<IArchive>::adopt(loader->createArchive(file.get(), ignoreCase, ignorePaths));
			if (archive) {
				Archives.push_back(archive);
				return archive.get();
			}
		}
	}
	getLogger()->logWithSource("Could not create archive for", name.c_str(), ELL_ERROR);
	return nullptr;
}

bool CFileSystem::removeArchive(IArchive* archive)
{
	const auto found = std::find(Archives.begin(), Archives.end(), archive);
	if (found == Archives.end())
		return false;
	// the list's reference goes to the caller
	found->release();
	// The caller now has to drop the archive. Those mounted after it move down by one index.
	Archives.erase(found);
	return true;
}

IArchive* CFileSystem::getArchive(unsigned index) const
{
	return index < Archives.size() ? Archives[index].get() : nullptr;
}

void CFileSystem::addArchiveLoader(IArchiveLoader* loader)
{
	// The list takes over the reference the loader was created with, so whoever passes one must
	// not drop it. A later loader is asked after the earlier ones.
	if (loader)
		Loaders.push_back(CSmartPointer<IArchiveLoader>::adopt(loader));
}

irr::io::IFileList* CFileSystem::createFileList()
{
	std::string folder = getWorkingDirectory();
	// listFolder() joins folder and name directly and needs the slash: "/data" becomes "/data/",
	// while the root already ends in one.
	if (folder.empty() || folder.back() != '/')
		folder += '/';
	return CFileList::listFolder(folder);
}

std::string CFileSystem::getAbsolutePath(const std::string& name)
{
	const std::string path = withForwardSlashes(name);
	// An absolute name does not depend on the working folder. In "/data", the name "a.txt" gives
	// "/data/a.txt"; when the working folder cannot be read, the answer is empty.
	if (!path.empty() && path[0] == '/')
		return normalizePath(path);
	const std::string folder = getWorkingDirectory();
	if (folder.empty())
		return {};
	return normalizePath(folder + "/" + path);
}

std::string CFileSystem::getWorkingDirectory()
{
	std::vector<char> buffer(1024);
	while (!getcwd(buffer.data(), buffer.size())) {
		// Only ERANGE, a buffer that is too small, is worth another try. The size doubles from
		// 1024, and 131072 is the last one tried.
		if (errno != ERANGE || buffer.size() > 65536)
			return {};
		buffer.resize(buffer.size() * 2);
	}
	return buffer.data();
}

bool CFileSystem::changeWorkingDirectory(const std::string& name)
{
	// The working folder belongs to the whole process, so this changes what every relative path
	// means from here on.
	return chdir(withForwardSlashes(name).c_str()) == 0;
}

std::string CFileSystem::getDataFolderName(const char* setting) const
{
	if (!Settings)
		return {};
	const std::string name = toUtf8(Settings->getSettingText(setting));
	const std::string cleaned = platform::cleanFolderName(name);
	// The warning names the setting and not its value.
	if (cleaned != name)
		getLogger()->logWithSource("Cleaned the folder name from the setting", setting, ELL_WARNING);
	return cleaned;
}

std::string CFileSystem::getUserDataDirectory()
{
	return platform::makeDataFolder(platform::getUserDataBase(), getDataFolderName("PublisherName"), getDataFolderName("TitleName"));
}

std::string CFileSystem::getSharedDataDirectory()
{
	const std::string shared =
		platform::findSharedDataFolder(SharedDataBase, getDataFolderName("PublisherName"), getDataFolderName("TitleName"));
	// The user's own folder stands in when no shared one is found.
	return shared.empty() ? getUserDataDirectory() : shared;
}

// --- XML and memory-file factories

irr::io::IReadFile* CFileSystem::createMemoryReadFile(void* memory, long size, const std::string& fileName,
	bool deleteWhenDropped)
{
	if (!memory)
		return nullptr;
	return new CMemoryFile(memory, size, fileName.c_str(), deleteWhenDropped);
}

irr::io::IWriteFile* CFileSystem::createMemoryWriteFile(void* memory, long size, const std::string& fileName,
	bool deleteWhenDropped)
{
	if (!memory)
		return nullptr;
	return new CMemoryFile(memory, size, fileName.c_str(), deleteWhenDropped);
}

IXMLReader* CFileSystem::createXMLReader(irr::io::IReadFile* file)
{
	// Without io:: the call would find this class's own method and recurse.
	return file ? io::createXMLReader(file) : nullptr;
}

IXMLReader* CFileSystem::createXMLReader(const std::string& name)
{
	irr::io::IReadFile* file = openFile(name);
	if (!file)
		return nullptr;
	IXMLReader* reader = createXMLReader(file);
	// the reader holds its own reference
	file->drop();
	return reader;
}

IXMLWriter* CFileSystem::createXMLWriter(irr::io::IWriteFile* file)
{
	return file ? io::createXMLWriter(file) : nullptr;
}

IXMLWriter* CFileSystem::createXMLWriter(const std::string& name)
{
	// Opened without append, so an existing file is emptied even if no writer can be created
	// afterwards.
	irr::io::IWriteFile* file = openFileForWriting(name, false);
	if (!file)
		return nullptr;
	IXMLWriter* writer = createXMLWriter(file);
	file->drop();
	return writer;
}

} // namespace korvix::io
