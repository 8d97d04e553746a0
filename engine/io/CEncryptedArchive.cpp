/*
 * Reads a scrambled archive's directory once and serves its entries from memory. create() checks
 * the header, loads the directory and sorts it by name; a name lookup yields an index into that
 * sorted list, and openFile() reads, unscrambles and wraps the entry's bytes. The key position is
 * worked out from the file offset, so any piece can be unscrambled on its own, in any order.
 */
#include "engine/io/CEncryptedArchive.h"

#include "engine/core/CLogger.h"
#include "engine/io/ArchiveNames.h"
#include "engine/io/CArchiveEntryReadFile.h"
#include "engine/io/FilePaths.h"

#include <algorithm>
#include <new>

namespace korvix::io {

namespace {

constexpr uint32_t HeaderSize = 16;
// the smallest record: a name length and the two numbers
constexpr uint32_t MinimumRecordSize = 2 + 8;

// Lowest byte first, whatever the machine's own order: the bytes 10 01 00 00 (hex) give 0x110,
// which is 272.
uint32_t read32(const uint8_t* bytes)
{
	return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
		static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

CEncryptedArchive* CEncryptedArchive::create(
	irr::io::IReadFile* file, const std::string& key, bool ignoreCase, bool ignorePaths)
{
	if (!file)
		return nullptr;
	auto* archive = new CEncryptedArchive(file, key, ignoreCase, ignorePaths);
	if (!archive->readDirectory()) {
		archive->drop();
		return nullptr;
	}
	// Lookups by name rely on this order, and indexes count in it, not in directory order. A
	// stable sort keeps entries whose names compare equal as the directory had them.
	std::stable_sort(archive->Entries.begin(), archive->Entries.end(),
		[](const EncryptedEntry& a, const EncryptedEntry& b) { return isArchiveNameBefore(a.Name, b.Name); });
	return archive;
}

CEncryptedArchive::CEncryptedArchive(
	irr::io::IReadFile* file, const std::string& key, bool ignoreCase, bool ignorePaths)
	: Key(key), File(new CSharedReadFile(file), true), IgnoreCase(ignoreCase),
	  IgnorePaths(ignorePaths), Name(file->getFileName().c_str())
{
	std::replace(Name.begin(), Name.end(), '\\', '/');
}

bool CEncryptedArchive::readDirectory()
{
	uint8_t header[HeaderSize];
	if (!File->readAt(0, header, HeaderSize) || header[0] != 'K' || header[1] != 'C' || header[2] != 'A' ||
		header[3] != 0) {
		getLogger()->logWithSource("Not a content archive", Name.c_str(), ELL_ERROR);
		return false;
	}
	const uint32_t directoryOffset = read32(header + 4);
	const uint32_t count = read32(header + 8);
	// An archive without entries is valid, and its directory offset is not looked at.
	if (count == 0)
		return true;

	const uint64_t size = File->getSize();
	// every record takes ten bytes at least: a count the room from the
	// directory to the end cannot hold is refused before reserving
	const uint64_t room = directoryOffset < size ? size - directoryOffset : 0;
	// In a file of 100 bytes with the directory at 60, room is 40 and 4 records fit at most, so a
	// count of 5 is refused. An offset at or past the end makes room 0, which refuses any count.
	if (directoryOffset < HeaderSize || count > room / MinimumRecordSize) {
		getLogger()->logWithSource("Unable to read file description", Name.c_str(), ELL_ERROR);
		return false;
	}
	Entries.reserve(count);
	uint64_t offset = directoryOffset;
	for (uint32_t i = 0; i < count; ++i) {
		EncryptedEntry entry;
		if (!readEntryDescription(offset, entry)) {
			getLogger()->logWithSource("Unable to read file description", Name.c_str(), ELL_ERROR);
			Entries.clear();
			return false;
		}
		// The size is compared with what is left after the offset: in a file of 100 bytes, 10
		// bytes at 90 fit and 11 do not. An empty entry may carry any offset, since openFile()
		// does not read it.
		const bool inside = entry.DataSize == 0 ||
			(entry.DataOffset >= HeaderSize && entry.DataOffset <= size && entry.DataSize <= size - entry.DataOffset);
		if (!inside) {
			getLogger()->logWithSource("Content archive entry lies outside the file", Name.c_str(), ELL_ERROR);
			Entries.clear();
			return false;
		}
		Entries.push_back(std::move(entry));
	}
	return true;
}

// Reads one record and moves offset on to the next. The name length must be unscrambled first, as
// it tells how much follows: a 5-byte name makes a record of 2 + 5 + 8 = 15 bytes.
bool CEncryptedArchive::readEntryDescription(uint64_t& offset, EncryptedEntry& entry)
{
	uint8_t lengthBytes[2];
	if (!File->readAt(offset, lengthBytes, sizeof(lengthBytes)))
		return false;
	xorWithKey(lengthBytes, sizeof(lengthBytes), offset);
	offset += sizeof(lengthBytes);
	const uint32_t nameLength = static_cast<uint32_t>(lengthBytes[0] | lengthBytes[1] << 8);

	std::vector<uint8_t> record(nameLength + 8);
	if (!File->readAt(offset, record.data(), static_cast<uint32_t>(record.size())))
		return false;
	// This has to come before offset moves on, because the key position depends on where the bytes
	// began.
	xorWithKey(record.data(), record.size(), offset);
	offset += record.size();

	entry.Name.assign(reinterpret_cast<const char*>(record.data()), nameLength);
	entry.DataOffset = read32(record.data() + nameLength);
	entry.DataSize = read32(record.data() + nameLength + 4);
	return true;
}

void CEncryptedArchive::xorWithKey(uint8_t* buffer, size_t length, uint64_t fileOffset) const
{
	// Without a key the bytes stay as they are, and the modulo below cannot divide by zero.
	if (Key.empty())
		return;
	// offsets in this format are 32-bit
	size_t cursor = static_cast<uint32_t>(fileOffset - HeaderSize) % Key.size();
	// With a 5-byte key and fileOffset 28, cursor starts at 12 % 5 = 2 and runs on through 3, 4,
	// 0, 1.
	for (size_t i = 0; i < length; ++i) {
		buffer[i] ^= static_cast<uint8_t>(Key[cursor]);
		if (++cursor == Key.size())
			cursor = 0;
	}
}

int CEncryptedArchive::findFile(const std::string& name)
{
	return findSortedEntry(Entries, name, IgnoreCase, IgnorePaths);
}

const ArchiveEntry* CEncryptedArchive::getFileInfo(unsigned index) const
{
	// The pointer lasts as long as the archive, since Entries is not changed after create().
	return index < Entries.size() ? &Entries[index] : nullptr;
}

irr::io::IReadFile* CEncryptedArchive::openFile(const std::string& name)
{
	const int index = findFile(name);
	return index < 0 ? nullptr : openFile(static_cast<unsigned>(index));
}

irr::io::IReadFile* CEncryptedArchive::openFile(unsigned index)
{
	// An empty entry is listed but cannot be opened; it answers null like an index past the end.
	if (index >= Entries.size() || Entries[index].DataSize == 0)
		return nullptr;
	const EncryptedEntry& entry = Entries[index];
	std::vector<uint8_t> data;
	// An entry that fits in the file may still not fit in memory; the caller then gets null
	// instead of an exception.
	try {
		data.resize(entry.DataSize);
	} catch (const std::bad_alloc&) {
		getLogger()->logWithSource("Not enough memory for decompressing", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	if (!File->readAt(entry.DataOffset, data.data(), entry.DataSize)) {
		getLogger()->logWithSource("Could not read the content archive entry", entry.Name.c_str(), ELL_ERROR);
		return nullptr;
	}
	xorWithKey(data.data(), data.size(), entry.DataOffset);
	return new CArchiveEntryReadFile(std::move(data), entry.Name);
}

} // namespace korvix::io
