#pragma once

#include "engine/io/CSharedReadFile.h"
#include "engine/io/IArchive.h"

#include <cstdint>
#include <vector>

namespace korvix::io {

// Name is the entry's name as stored; FolderPart stays empty.
struct EncryptedEntry : ArchiveEntry
{
	uint32_t DataOffset = 0;
	uint32_t DataSize = 0;
};

// The scrambled content archive (".kca"): a plain 16-byte header ("KCA\0",
// directory offset, entry count, reserved), then a directory and entry data
// in which the byte at file offset X is XORed with key[(X - 16) mod n]. Every
// entry is handed out unscrambled in memory.
class CEncryptedArchive : public IArchive
{
public:
	// Null (logged) when file is not such an archive or its directory does not
	// fit in it. The key is kept for the archive's life and never logged.
	static CEncryptedArchive* create(
		irr::io::IReadFile* file, const std::string& key, bool ignoreCase, bool ignorePaths);

	const std::string& getName() const override { return Name; }
	const std::string& getType() const override { return Type; }
	unsigned getFileCount() const override { return static_cast<unsigned>(Entries.size()); }
	irr::io::IReadFile* openFile(unsigned index) override;
	irr::io::IReadFile* openFile(const std::string& name) override;
	int findFile(const std::string& name) override;
	const ArchiveEntry* getFileInfo(unsigned index) const override;

private:
	CEncryptedArchive(irr::io::IReadFile* file, const std::string& key, bool ignoreCase, bool ignorePaths);

	bool readDirectory();
	bool readEntryDescription(uint64_t& offset, EncryptedEntry& entry);
	// Unscrambles (or scrambles) bytes that lie at fileOffset in the file.
	void xorWithKey(uint8_t* buffer, size_t length, uint64_t fileOffset) const;

	std::vector<EncryptedEntry> Entries;
	std::string Key;
	CSharedReadFileHold File;
	bool IgnoreCase;
	bool IgnorePaths;
	std::string Type = "kca";
	std::string Name;
};

} // namespace korvix::io
