/*
 * Reads a zip archive: builds a sorted list of entries on construction, then opens them by index
 * or name. The central directory is read first, because the walk along the local headers takes
 * from it the sizes of entries with a data descriptor. Stored entries are served from the archive
 * file itself, while deflated ones are unpacked into memory and checked against their CRC. After
 * construction the list no longer changes, so indices and entry pointers hold for the archive's
 * lifetime.
 */
#include "engine/io/CZipArchive.h"

#include "engine/core/CLogger.h"
#include "engine/io/ArchiveNames.h"
#include "engine/io/CArchiveEntryReadFile.h"
#include "engine/io/CLimitedReadFile.h"
#include "engine/io/FilePaths.h"

#include <algorithm>
#include <new>
#include <zlib.h>

namespace korvix::io {

namespace {

constexpr uint32_t LocalHeaderSignature = 0x04034b50;
constexpr uint32_t CentralHeaderSignature = 0x02014b50;
constexpr uint32_t EndOfCentralDirectorySignature = 0x06054b50;
constexpr uint32_t DataDescriptorSignature = 0x08074b50;
constexpr uint16_t DataDescriptorFlag = 0x0008;
constexpr uint32_t Zip64SizeMarker = 0xFFFFFFFFu;
// The fixed parts only; names, extra fields and comments of variable length follow them.
constexpr size_t LocalHeaderSize = 30;
constexpr size_t CentralHeaderSize = 46;
constexpr size_t EndRecordSize = 22;
// deflate cannot expand more than about 1032 to 1; a header claiming more is corrupt
constexpr uint64_t MaximumDeflateRatio = 1032;
// 1 GiB, which also keeps the output size plus its spare byte within zlib's 32-bit counters.
constexpr uint64_t MaximumEntrySize = 1u << 30;

// Zip numbers are little-endian: the bytes 34 12 give 0x1234. Reading by bytes works at odd
// offsets and on hosts of either byte order.
uint16_t read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t read32(const uint8_t* bytes)
{
	// Widened before shifting, so a top byte of 0x80 or more does not reach the sign bit of an
	// int.
	return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
		static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

// The file must not be null, since its name is read here.
CZipArchive::CZipArchive(irr::io::IReadFile* file, bool ignoreCase, bool ignorePaths)
	: File(new CSharedReadFile(file), true), IgnoreCase(ignoreCase),
	  IgnorePaths(ignorePaths), Name(file->getFileName().c_str())
{
	std::replace(Name.begin(), Name.end(), '\\', '/');
	readCentralDirectory();
	uint64_t position = 0;
	// Each successful call moves position to the next header; the first failure ends the list but
	// keeps the entries already found.
	while (scanLocalHeader(position)) {
	}
	CentralRecords.clear();
	// findFile relies on this order. Being stable, the sort leaves entries that compare equal in
	// archive order.
	std::stable_sort(Entries.begin(), Entries.end(),
		[](const ZipEntry& a, const ZipEntry& b) { return isArchiveNameBefore(a.Name, b.Name); });
}

// Fills CentralRecords. Any early return leaves it empty, which matters only to entries with a
// data descriptor: the scan stops at the first of those.
void CZipArchive::readCentralDirectory()
{
	const uint64_t size = File->getSize();
	if (size < EndRecordSize)
		return;
	const uint64_t tailSize = std::min<uint64_t>(size, EndRecordSize + 0xffff);
	std::vector<uint8_t> tail(tailSize);
	if (!File->readAt(size - tailSize, tail.data(), static_cast<uint32_t>(tailSize)))
		return;
	// the end record is followed by a comment of up to 65535 bytes: search backwards
	size_t end = tailSize - EndRecordSize + 1;
	bool found = false;
	// Starts at the last place where a whole end record fits: with a 100-byte tail, end begins at
	// 79 and the first offset tried is 78.
	while (end > 0 && !found) {
		--end;
		found = read32(&tail[end]) == EndOfCentralDirectorySignature;
	}
	if (!found)
		return;

	const uint32_t directorySize = read32(&tail[end + 12]);
	const uint32_t directoryOffset = read32(&tail[end + 16]);
	// Comparing with what is left after the offset avoids adding two 32-bit values, which could
	// wrap.
	if (directoryOffset > size || directorySize > size - directoryOffset) {
		getLogger()->logWithSource("Zip archive's central directory lies outside the file", Name.c_str(), ELL_WARNING);
		return;
	}
	// record by record from the file: a record only counts when it lies wholly
	// inside the directory the end record gives
	const uint64_t directoryEnd = uint64_t(directoryOffset) + directorySize;
	uint64_t at = directoryOffset;
	uint8_t record[CentralHeaderSize];
	while (at + CentralHeaderSize <= directoryEnd && File->readAt(at, record, CentralHeaderSize) &&
		read32(record) == CentralHeaderSignature) {
		// Keyed by the local header's offset, which scanLocalHeader looks up as its position.
		CentralRecords[read32(record + 42)] = {read32(record + 16), read32(record + 20), read32(record + 24)};
		// Steps over the name, extra field and comment: a record with an 8-byte name and nothing
		// else takes 54 bytes.
		at += CentralHeaderSize + read16(record + 28) + read16(record + 30) + read16(record + 32);
	}
}

// Reads the entry at position, appends it and moves position past its data. Returns false at the
// first thing that is not a usable local header, which is also how the chain ends normally, at the
// central directory.
bool CZipArchive::scanLocalHeader(uint64_t& position)
{
	// Zeroed, so that where nothing can be read the signature test fails.
	uint8_t bytes[LocalHeaderSize] = {};
	File->readSomeAt(position, bytes, LocalHeaderSize);
	ZipEntry entry;
	SZipLocalHeader& header = entry.Header;
	header.Signature = read32(bytes);
	if (header.Signature != LocalHeaderSignature)
		return false;
	header.GeneralBitFlags = read16(bytes + 6);
	header.CompressionMethod = read16(bytes + 8);
	header.Crc32 = read32(bytes + 14);
	header.CompressedSize = read32(bytes + 18);
	header.UncompressedSize = read32(bytes + 22);
	header.FileNameLength = read16(bytes + 26);
	header.ExtraFieldLength = read16(bytes + 28);

	entry.StoredName.resize(header.FileNameLength);
	if (!File->readAt(position + LocalHeaderSize, entry.StoredName.data(), header.FileNameLength)) {
		getLogger()->logWithSource("Zip archive ends inside an entry's header", Name.c_str(), ELL_WARNING);
		return false;
	}
	extractFileName(entry);

	if (header.GeneralBitFlags & DataDescriptorFlag) {
		// the sizes follow the data; only the central directory tells where it ends
		const auto record = CentralRecords.find(position);
		if (record == CentralRecords.end()) {
			getLogger()->logWithSource("Zip entry with a data descriptor has no central directory record",
				Name.c_str(), ELL_WARNING);
			return false;
		}
		// The local header may hold zeros here, so all three values are replaced before any check
		// uses them.
		header.Crc32 = record->second.Crc32;
		header.CompressedSize = record->second.CompressedSize;
		header.UncompressedSize = record->second.UncompressedSize;
	}

	// Zip64 keeps the real sizes in an extra field, which this reader does not read
	if (header.CompressedSize == Zip64SizeMarker || header.UncompressedSize == Zip64SizeMarker) {
		getLogger()->logWithSource("Zip64 entry refused: Zip64 archives are not supported", Name.c_str(), ELL_WARNING);
		return false;
	}
	// The start of the data: a header at 0 with a 5-byte name and no extra field gives 35. With
	// 100 packed bytes, the next header is due at 135.
	entry.DataPosition = position + LocalHeaderSize + header.FileNameLength + header.ExtraFieldLength;
	const uint64_t size = File->getSize();
	if (entry.DataPosition > size || header.CompressedSize > size - entry.DataPosition) {
		getLogger()->logWithSource("Zip entry runs past the end of the archive", Name.c_str(), ELL_WARNING);
		return false;
	}
	position = entry.DataPosition + header.CompressedSize;
	if (header.GeneralBitFlags & DataDescriptorFlag) {
		uint8_t signature[4] = {};
		File->readSomeAt(position, signature, sizeof(signature));
		// The descriptor's signature is optional: CRC and two sizes take 12 bytes, or 16 with the
		// signature.
		position += read32(signature) == DataDescriptorSignature ? 16 : 12;
	}
	// Appended only after the range checks, so every listed entry's data lies inside the file. The
	// header reference must not be used after the move.
	Entries.push_back(std::move(entry));
	return true;
}

// With both flags set, "Data/Maps/A.txt" gets the stored name "data/maps/a.txt", the folder
// "data/maps/" and the name "a.txt". Lower-casing comes first so that all three agree.
void CZipArchive::extractFileName(ZipEntry& entry) const
{
	if (entry.StoredName.empty())
		return;
	if (IgnoreCase)
		entry.StoredName = toLowerAscii(entry.StoredName);
	const size_t slash = entry.StoredName.rfind('/');
	entry.FolderPart = slash == std::string::npos ? std::string() : entry.StoredName.substr(0, slash + 1);
	entry.Name = IgnorePaths && slash != std::string::npos ? entry.StoredName.substr(slash + 1) : entry.StoredName;
}

int CZipArchive::findFile(const std::string& name)
{
	return findSortedEntry(Entries, name, IgnoreCase, IgnorePaths);
}

// The pointer refers into the archive's own list and must not outlive the archive.
const ArchiveEntry* CZipArchive::getFileInfo(unsigned index) const
{
	return index < Entries.size() ? &Entries[index] : nullptr;
}

irr::io::IReadFile* CZipArchive::openFile(const std::string& name)
{
	const int index = findFile(name);
	return index < 0 ? nullptr : openFile(static_cast<unsigned>(index));
}

// Returns null for an index past the end, an unsupported method or an entry that fails to unpack.
irr::io::IReadFile* CZipArchive::openFile(unsigned index)
{
	if (index >= Entries.size())
		return nullptr;
	const ZipEntry& entry = Entries[index];
	switch (entry.Header.CompressionMethod) {
	case 0:
		// the same name as a deflated entry gets: the path inside the archive
		return new CLimitedReadFile(File.get(), entry.DataPosition, entry.Header.CompressedSize, entry.StoredName);
	case 8:
		return inflateEntry(entry);
	default:
		getLogger()->logWithSource("File has unsupported compression method.", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
}

// Unpacks the whole entry in one go and returns null, with a log entry, on any failure.
irr::io::IReadFile* CZipArchive::inflateEntry(const ZipEntry& entry)
{
	const uint64_t packedSize = entry.Header.CompressedSize;
	const uint64_t size = entry.Header.UncompressedSize;
	// Checked before allocating, so a corrupt header cannot demand a huge buffer. 10 packed bytes
	// allow at most 10 * 1032 + 64 = 10384.
	if (size > MaximumEntrySize || size > packedSize * MaximumDeflateRatio + 64) {
		getLogger()->logWithSource("Zip entry claims an impossible size", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}

	std::vector<uint8_t> packed;
	std::vector<uint8_t> data;
	try {
		packed.resize(packedSize);
		// one byte more than promised: a stream that does not end there is corrupt
		data.resize(size + 1);
	} catch (const std::bad_alloc&) {
		getLogger()->logWithSource("Not enough memory for decompressing", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	if (!File->readAt(entry.DataPosition, packed.data(), static_cast<uint32_t>(packedSize))) {
		getLogger()->logWithSource("Could not read the zip entry", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}

	// Zeroed fields make zlib use its default allocator.
	z_stream stream = {};
	stream.next_in = packed.data();
	stream.avail_in = static_cast<uInt>(packedSize);
	stream.next_out = data.data();
	stream.avail_out = static_cast<uInt>(data.size());
	// Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
	if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
		getLogger()->logWithSource("Error decompressing", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	const int result = inflate(&stream, Z_FINISH);
	const uLong produced = stream.total_out;
	inflateEnd(&stream);
	// For a promised size of 100 the buffer holds 101 bytes: a longer stream fails to end or
	// yields 101, a shorter one yields too few.
	if (result != Z_STREAM_END || produced != size) {
		getLogger()->logWithSource("Error decompressing", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	// Drops the spare byte, which must not enter the CRC or the opened file.
	data.resize(size);
	// a damaged archive must not hand out damaged bytes
	const uLong crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
	if (static_cast<uint32_t>(crc) != entry.Header.Crc32) {
		getLogger()->logWithSource("Zip entry's CRC does not match its data", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	return new CArchiveEntryReadFile(std::move(data), entry.StoredName);
}

} // namespace korvix::io
