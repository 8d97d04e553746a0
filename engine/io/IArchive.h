#pragma once

#include "engine/core/CRefCounted.h"

#include <IReadFile.h>
#include <string>

namespace korvix::io {

// The part of an archive's entry record that every kind has; getFileInfo
// answers the kind's own record (ZipEntry for "zip" and "mount",
// EncryptedEntry for "kca").
struct ArchiveEntry
{
	virtual ~ArchiveEntry() = default;
	// The name by which the entry is found.
	std::string Name;
	// Up to and including the last '/'; empty when none.
	std::string FolderPart;
};

// A source of named files that the file system asks after the disk.
class IArchive : public virtual CRefCounted
{
public:
	virtual const std::string& getName() const = 0;
	// "zip", "mount" or "kca".
	virtual const std::string& getType() const = 0;
	virtual unsigned getFileCount() const = 0;
	// A new file with its own position; null when the index is not below the count.
	virtual irr::io::IReadFile* openFile(unsigned index) = 0;
	virtual irr::io::IReadFile* openFile(const std::string& name) = 0;
	// The entry's index, -1 when absent.
	virtual int findFile(const std::string& name) = 0;
	// Lent; null when the index is not below the count.
	virtual const ArchiveEntry* getFileInfo(unsigned index) const = 0;
};

} // namespace korvix::io
