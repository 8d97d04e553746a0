#pragma once

#include "engine/io/CSharedReadFile.h"
#include "engine/io/IArchive.h"

#include <cstdint>
#include <map>
#include <vector>

namespace korvix::io {

// The fields of a zip local file header that the reader uses.
struct SZipLocalHeader
{
	uint32_t Signature = 0;
	uint16_t GeneralBitFlags = 0;
	uint16_t CompressionMethod = 0;
	uint32_t Crc32 = 0;
	uint32_t CompressedSize = 0;
	uint32_t UncompressedSize = 0;
	uint16_t FileNameLength = 0;
	uint16_t ExtraFieldLength = 0;
};

// Name is the lookup name: the stored name, or its last part with ignorePaths.
struct ZipEntry : ArchiveEntry
{
	// As stored (lower-cased with ignoreCase).
	std::string StoredName;
	uint64_t DataPosition = 0;
	// With a data descriptor, CRC and sizes come from the central directory.
	SZipLocalHeader Header;
};

// A zip file: stored entries and raw deflate through zlib. Entries come from
// the chain of local headers from the start of the file; the central directory
// gives the sizes of entries written with a data descriptor.
class CZipArchive : public IArchive
{
public:
	CZipArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths);

	const std::string& getName() const override { return Name; }
	const std::string& getType() const override { return Type; }
	unsigned getFileCount() const override { return static_cast<unsigned>(Entries.size()); }
	irr::io::IReadFile* openFile(unsigned index) override;
	irr::io::IReadFile* openFile(const std::string& name) override;
	int findFile(const std::string& name) override;
	const ArchiveEntry* getFileInfo(unsigned index) const override;

private:
	struct SCentralRecord
	{
		uint32_t Crc32;
		uint32_t CompressedSize;
		uint32_t UncompressedSize;
	};

	void readCentralDirectory();
	bool scanLocalHeader(uint64_t& position);
	void extractFileName(ZipEntry& entry) const;
	irr::io::IReadFile* inflateEntry(const ZipEntry& entry);

	CSharedReadFileHold File;
	bool IgnoreCase;
	bool IgnorePaths;
	std::vector<ZipEntry> Entries;
	std::string Type = "zip";
	std::string Name;
	// by local header offset
	std::map<uint64_t, SCentralRecord> CentralRecords;
};

} // namespace korvix::io
