/*
 * Keeps a folder's listing as a vector of entries that are addressed by their current position.
 * listFolder() builds a filled and sorted list, while the constructor alone gives an empty one to
 * fill with addItem().
 */
#pragma once

#include "engine/core/CRefCounted.h"

#include <IFileList.h>
#include <string>
#include <vector>

namespace korvix::io {

// The entries of one disk folder.
class CFileList : public irr::io::IFileList, public CRefCounted
{
public:
	// folder with a trailing '/'.
	explicit CFileList(const std::string& folder);
	// The listing of folder: ".." and its entries, folders first, by name ignoring case.
	static CFileList* listFolder(const std::string& folder);

	irr::u32 getFileCount() const override { return static_cast<irr::u32>(Entries.size()); }
	const irr::io::path& getFileName(irr::u32 index) const override;
	const irr::io::path& getFullFileName(irr::u32 index) const override;
	irr::u32 getFileSize(irr::u32 index) const override;
	irr::u32 getFileOffset(irr::u32 index) const override;
	irr::u32 getID(irr::u32 index) const override;
	bool isDirectory(irr::u32 index) const override;
	// Answers -1 when nothing matches.
	irr::s32 findFile(const irr::io::path& filename, bool isFolder = false) const override;
	const irr::io::path& getPath() const override { return Path; }
	irr::u32 addItem(const irr::io::path& fullPath, irr::u32 offset, irr::u32 size, bool isDirectory,
		irr::u32 id = 0) override;
	// Indexes obtained earlier may mean other entries afterwards.
	void sort() override;

private:
	struct SEntry
	{
		irr::io::path Name;
		// The path as given to addItem(), and the key for sorting; Name is its last part.
		irr::io::path FullName;
		irr::u32 Size = 0;
		// Zero for entries that come from listFolder(), as is ID.
		irr::u32 Offset = 0;
		irr::u32 ID = 0;
		bool IsDirectory = false;
	};

	irr::io::path Path;
	std::vector<SEntry> Entries;
	// Stays empty; the name accessors return it for an index past the end.
	irr::io::path Empty;
};

} // namespace korvix::io
