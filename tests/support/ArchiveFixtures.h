#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace irr::io {
class IReadFile;
}

namespace korvix::test {

// Zip files built in memory for the tests, deflated through zlib.
struct SZipFixtureEntry
{
	std::string Name;
	std::string Data;
	bool Deflate = false;
	// sizes and CRC after the data (general-purpose bit 3), zeros in the local header
	bool DataDescriptor = false;
	// the descriptor without its optional signature: 12 bytes in place of 16
	bool DescriptorSignature = true;
	// a deflate stream flushed but never finished: all the data, no final block
	bool Unfinished = false;
	// the local header's extra field; the central record's extra field and comment
	std::string Extra = {};
	std::string CentralExtra = {};
	std::string Comment = {};
};
std::string buildZip(const std::vector<SZipFixtureEntry>& entries, bool withCentralDirectory = true);
// Raw deflate data (no zlib header), as zip entries hold it; unfinished, the
// stream stops after a sync flush.
std::string deflateRaw(const std::string& data, bool finished = true);

// Content archives built in memory: each byte at offset X >= 16 is XORed with
// key[(X - 16) % n]. The directory goes after the data, or first, behind
// directoryPadding bytes of filler.
struct SKcaFixtureEntry
{
	std::string Name;
	std::string Data;
};
struct SKcaLayout
{
	bool DirectoryFirst = false;
	uint32_t DirectoryPadding = 0;
	// more records promised than written, for truncated directories
	uint32_t ExtraCount = 0;
};
std::string buildKca(const std::vector<SKcaFixtureEntry>& entries, const std::string& key, SKcaLayout layout = {});

// A read file over a copy of bytes.
irr::io::IReadFile* createBytesFile(const std::string& bytes, const std::string& name);
// Everything left in file from its position.
std::string readRest(irr::io::IReadFile* file);

} // namespace korvix::test
