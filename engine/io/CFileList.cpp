/*
 * Takes a snapshot of a disk folder: listFolder() reads the names, asks the system about each one,
 * and sorts the result. The accessors then read entries by index and answer an empty or zero value
 * past the end. An index holds only until the next sort().
 */
#include "engine/io/CFileList.h"

#include "engine/io/FilePaths.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace korvix::io {

CFileList::CFileList(const std::string& folder) : Path(folder.c_str()) {}

CFileList* CFileList::listFolder(const std::string& folder)
{
	auto* list = new CFileList(folder);
	// Added before the folder is opened, so a folder that cannot be read still gives a list with
	// this one entry.
	list->addItem((folder + "..").c_str(), 0, 0, true);
	if (DIR* handle = opendir(folder.c_str())) {
		while (dirent* entry = readdir(handle)) {
			const std::string name = entry->d_name;
			if (name == "." || name == "..")
				continue;
			const std::string full = folder + name;
			struct stat info;
			// stat follows symbolic links, so a link to a folder counts as a folder. A link that
			// leads nowhere stays listed, as a file of size 0.
			const bool known = stat(full.c_str(), &info) == 0;
			const bool directory = known && S_ISDIR(info.st_mode);
			// Sizes in this interface are 32-bit; a file of 4 GiB or more is listed with 0.
			const irr::u32 size = known && !directory && info.st_size <= 0xffffffff
				? static_cast<irr::u32>(info.st_size)
				: 0;
			list->addItem(full.c_str(), 0, size, directory);
		}
		closedir(handle);
	}
	list->sort();
	return list;
}

const irr::io::path& CFileList::getFileName(irr::u32 index) const
{
	// The answer is a reference, so an index past the end needs an object that outlives the call.
	return index < Entries.size() ? Entries[index].Name : Empty;
}

const irr::io::path& CFileList::getFullFileName(irr::u32 index) const
{
	return index < Entries.size() ? Entries[index].FullName : Empty;
}

irr::u32 CFileList::getFileSize(irr::u32 index) const { return index < Entries.size() ? Entries[index].Size : 0; }

irr::u32 CFileList::getFileOffset(irr::u32 index) const { return index < Entries.size() ? Entries[index].Offset : 0; }

irr::u32 CFileList::getID(irr::u32 index) const { return index < Entries.size() ? Entries[index].ID : 0; }

bool CFileList::isDirectory(irr::u32 index) const { return index < Entries.size() && Entries[index].IsDirectory; }

irr::s32 CFileList::findFile(const irr::io::path& filename, bool isFolder) const
{
	for (size_t i = 0; i < Entries.size(); ++i) {
		const SEntry& entry = Entries[i];
		// Either form of the name matches, but the kind must match too: a folder is found only
		// when isFolder is true. The first match wins.
		if (entry.IsDirectory == isFolder && (entry.FullName == filename || entry.Name == filename))
			return static_cast<irr::s32>(i);
	}
	return -1;
}

irr::u32 CFileList::addItem(
	const irr::io::path& fullPath, irr::u32 offset, irr::u32 size, bool isDirectory, irr::u32 id)
{
	SEntry entry;
	entry.FullName = fullPath;
	entry.Name = getFileNamePart(fullPath.c_str()).c_str();
	entry.Size = size;
	entry.Offset = offset;
	entry.ID = id;
	entry.IsDirectory = isDirectory;
	Entries.push_back(entry);
	return static_cast<irr::u32>(Entries.size() - 1);
}

void CFileList::sort()
{
	// Folders come before files. Names that differ only in case keep the order in which they were
	// added.
	std::stable_sort(Entries.begin(), Entries.end(), [](const SEntry& a, const SEntry& b) {
		if (a.IsDirectory != b.IsDirectory)
			return a.IsDirectory;
		return strcasecmp(a.FullName.c_str(), b.FullName.c_str()) < 0;
	});
}

} // namespace korvix::io
