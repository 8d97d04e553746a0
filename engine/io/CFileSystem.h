#pragma once

#include "engine/core/CSmartPointer.h"
#include "engine/io/IFileSystem.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace korvix::io {

// The file system on a POSIX system: disk files through the C library, the
// data folders under $XDG_DATA_HOME and /var/games.
class CFileSystem : public IFileSystem
{
public:
	// settings may be null: no data folders and an empty content key then.
	explicit CFileSystem(ISettingsSource* settings);
	~CFileSystem() override;

	bool fileExists(const std::string& name, bool alsoArchives = true) override;
	bool removeFile(const std::string& name) override;
	bool renameFile(const std::string& oldName, const std::string& newName) override;
	std::string getTempFileName(const std::string& folder, const std::string& prefix) override;

	irr::io::IReadFile* openFile(const std::string& name) override;
	irr::io::IReadFile* createMemoryReadFile(
		void* memory, long size, const std::string& fileName, bool deleteMemoryWhenDropped = false) override;
	irr::io::IWriteFile* createMemoryWriteFile(
		void* memory, long size, const std::string& fileName, bool deleteMemoryWhenDropped = false) override;
	irr::io::IWriteFile* openFileForWriting(const std::string& name, bool append = false) override;

	IArchive* addArchive(irr::io::IReadFile* file, bool ignoreCase = false, bool ignorePaths = false) override;
	IArchive* addArchive(const std::string& name, bool ignoreCase = false, bool ignorePaths = false) override;
	bool removeArchive(IArchive* archive) override;
	unsigned getArchiveCount() const override { return static_cast<unsigned>(Archives.size()); }
	IArchive* getArchive(unsigned index) const override;
	void addArchiveLoader(IArchiveLoader* loader) override;

	IXMLReader* createXMLReader(irr::io::IReadFile* file) override;
	IXMLReader* createXMLReader(const std::string& name) override;
	IXMLWriter* createXMLWriter(irr::io::IWriteFile* file) override;
	IXMLWriter* createXMLWriter(const std::string& name) override;

	irr::io::IFileList* createFileList() override;
	std::string getAbsolutePath(const std::string& name) override;
	std::string getWorkingDirectory() override;
	bool changeWorkingDirectory(const std::string& name) override;
	std::string getUserDataDirectory() override;
	std::string getSharedDataDirectory() override;

	// The 32-bit numbers temporary names are drawn from.
	void setRandomSource(std::function<uint32_t()> source) { RandomSource = std::move(source); }
	// The folder under which the shared data folder is looked for ("/var/games").
	void setSharedDataBase(const std::string& folder) { SharedDataBase = folder; }

private:
	// name with '/' separators and "." and ".." resolved; false (logged) for a
	// relative name that climbs out of the working folder.
	bool preparePath(const std::string& name, std::string& path) const;
	std::string getDataFolderName(const char* setting) const;

	std::vector<CSmartPointer<IArchiveLoader>> Loaders;
	std::vector<CSmartPointer<IArchive>> Archives;
	CSmartPointer<ISettingsSource> Settings;
	std::function<uint32_t()> RandomSource;
	std::string SharedDataBase = "/var/games";
};

} // namespace korvix::io
