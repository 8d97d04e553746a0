#pragma once

#include "engine/io/FilePaths.h"
#include "engine/io/IArchiveLoader.h"

#include <IFileList.h>
#include <IReadFile.h>
#include <IWriteFile.h>
#include <string>

namespace korvix::io {

class ISettingsSource;
class IXMLReader;
class IXMLWriter;

// Every file the engine reads or writes goes through one file system: reading
// from the disk first, then from the archives in the order they were added.
// Names may use '\' or '/'; a name not found as given is looked up again
// ignoring case. A relative name whose ".." climbs out of its folder is
// refused with a log line.
class IFileSystem : public virtual CRefCounted
{
public:
	virtual bool fileExists(const std::string& name, bool alsoArchives = true) = 0;
	virtual bool removeFile(const std::string& name) = 0;
	virtual bool renameFile(const std::string& oldName, const std::string& newName) = 0;
	// prefix followed by six digits, a name not present in folder; the folder
	// is not part of the answer.
	virtual std::string getTempFileName(const std::string& folder, const std::string& prefix) = 0;

	// Null when no such file (a folder is no file); nothing is logged.
	virtual irr::io::IReadFile* openFile(const std::string& name) = 0;
	// Null when memory is null.
	virtual irr::io::IReadFile* createMemoryReadFile(
		void* memory, long size, const std::string& fileName, bool deleteMemoryWhenDropped = false) = 0;
	virtual irr::io::IWriteFile* createMemoryWriteFile(
		void* memory, long size, const std::string& fileName, bool deleteMemoryWhenDropped = false) = 0;
	virtual irr::io::IWriteFile* openFileForWriting(const std::string& name, bool append = false) = 0;

	// The file system keeps a reference to the archive it answers (lent).
	virtual IArchive* addArchive(irr::io::IReadFile* file, bool ignoreCase = false, bool ignorePaths = false) = 0;
	virtual IArchive* addArchive(const std::string& name, bool ignoreCase = false, bool ignorePaths = false) = 0;
	// Removes the first entry equal to archive without releasing it (the
	// caller takes over the list's reference); true when it was found.
	virtual bool removeArchive(IArchive* archive) = 0;
	virtual unsigned getArchiveCount() const = 0;
	// Lent; null when index is not below the count.
	virtual IArchive* getArchive(unsigned index) const = 0;
	// Appended after the others; the file system takes over the caller's reference.
	virtual void addArchiveLoader(IArchiveLoader* loader) = 0;

	virtual IXMLReader* createXMLReader(irr::io::IReadFile* file) = 0;
	virtual IXMLReader* createXMLReader(const std::string& name) = 0;
	virtual IXMLWriter* createXMLWriter(irr::io::IWriteFile* file) = 0;
	virtual IXMLWriter* createXMLWriter(const std::string& name) = 0;

	// The working folder's entries.
	virtual irr::io::IFileList* createFileList() = 0;
	// Empty on failure.
	virtual std::string getAbsolutePath(const std::string& name) = 0;
	virtual std::string getWorkingDirectory() = 0;
	virtual bool changeWorkingDirectory(const std::string& name) = 0;
	// Created on demand; empty (and logged) when it cannot be made.
	virtual std::string getUserDataDirectory() = 0;
	virtual std::string getSharedDataDirectory() = 0;
};

// A new file system; the caller owns the reference. The settings store (held)
// gives "PublisherName" and "TitleName" for the data folders and
// "AssetsCryptKey" for content archives mounted later; null means none.
IFileSystem* createFileSystem(ISettingsSource* settings = nullptr);

} // namespace korvix::io
