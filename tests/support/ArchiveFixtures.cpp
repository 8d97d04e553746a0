/*
 * Builds ZIP and KCA archives as byte strings in memory, with switches for unusual or damaged
 * layouts, and reads files back as text. Both builders collect the directory in a string of its
 * own while they go through the entries, since it records where each entry's data lies. Numbers
 * are written low byte first throughout.
 */
#include "tests/support/ArchiveFixtures.h"

#include "engine/io/CArchiveEntryReadFile.h"

#include <stdexcept>
#include <zlib.h>

namespace korvix::test {

namespace {

void put16(std::string& out, uint32_t value)
{
	out += static_cast<char>(value & 0xff);
	out += static_cast<char>((value >> 8) & 0xff);
}

// The low half goes first: 0x04034b50 becomes the bytes 50 4b 03 04, which start with "PK".
void put32(std::string& out, uint32_t value)
{
	put16(out, value & 0xffff);
	put16(out, value >> 16);
}

uint32_t crcOf(const std::string& data)
{
	return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

} // namespace

std::string deflateRaw(const std::string& data, bool finished)
{
	z_stream stream = {};
	// Negative window bits give a bare deflate stream without the zlib header and checksum, which
	// is the form ZIP entries hold.
	if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
		throw std::runtime_error("deflateInit2");
	// a flush takes a few bytes more than the bound of a finished stream
	std::string out(deflateBound(&stream, data.size()) + 16, '\0');
	stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
	stream.avail_in = static_cast<uInt>(data.size());
	stream.next_out = reinterpret_cast<Bytef*>(out.data());
	stream.avail_out = static_cast<uInt>(out.size());
	// One call is enough because the buffer takes the whole output. A sync flush writes all the
	// input but no final block, so an unfinished stream answers Z_OK and a finished one
	// Z_STREAM_END.
	if (deflate(&stream, finished ? Z_FINISH : Z_SYNC_FLUSH) != (finished ? Z_STREAM_END : Z_OK))
		throw std::runtime_error("deflate");
	// Cuts off the unused rest of the buffer.
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return out;
}

std::string buildZip(const std::vector<SZipFixtureEntry>& entries, bool withCentralDirectory)
{
	std::string zip;
	std::string central;
	for (const SZipFixtureEntry& entry : entries) {
		// Unfinished matters only for a deflated entry; a stored one is copied as it is.
		const std::string packed = entry.Deflate ? deflateRaw(entry.Data, !entry.Unfinished) : entry.Data;
		// Bit 3 tells the reader that the checksum and sizes follow the data. The local header
		// then holds zeros for them, while the central directory has the real values.
		const uint32_t flags = entry.DataDescriptor ? 0x0008 : 0;
		const uint32_t method = entry.Deflate ? 8 : 0;
		// Taken over the unpacked data, also when the entry is deflated.
		const uint32_t crc = crcOf(entry.Data);
		// Read before the local header is written, as the directory must point at the header's
		// start. A first entry with a 1-byte name and 3 stored bytes takes 30 + 1 + 3, so the
		// second starts at 34.
		const uint32_t offset = static_cast<uint32_t>(zip.size());

		put32(zip, 0x04034b50);
		put16(zip, 20);
		put16(zip, flags);
		put16(zip, method);
		put32(zip, 0); // time and date
		put32(zip, entry.DataDescriptor ? 0 : crc);
		put32(zip, entry.DataDescriptor ? 0 : static_cast<uint32_t>(packed.size()));
		put32(zip, entry.DataDescriptor ? 0 : static_cast<uint32_t>(entry.Data.size()));
		put16(zip, static_cast<uint32_t>(entry.Name.size()));
		put16(zip, static_cast<uint32_t>(entry.Extra.size()));
		zip += entry.Name;
		zip += entry.Extra;
		zip += packed;
		if (entry.DataDescriptor) {
			// The signature is optional in the format: the descriptor has 16 bytes with it and 12
			// without.
			if (entry.DescriptorSignature)
				put32(zip, 0x08074b50);
			put32(zip, crc);
			put32(zip, static_cast<uint32_t>(packed.size()));
			put32(zip, static_cast<uint32_t>(entry.Data.size()));
		}

		put32(central, 0x02014b50);
		put16(central, 20);
		put16(central, 20);
		put16(central, flags);
		put16(central, method);
		put32(central, 0);
		put32(central, crc);
		put32(central, static_cast<uint32_t>(packed.size()));
		put32(central, static_cast<uint32_t>(entry.Data.size()));
		put16(central, static_cast<uint32_t>(entry.Name.size()));
		put16(central, static_cast<uint32_t>(entry.CentralExtra.size()));
		put16(central, static_cast<uint32_t>(entry.Comment.size()));
		put16(central, 0); // disk
		put16(central, 0); // internal attributes
		put32(central, 0); // external attributes
		put32(central, offset);
		central += entry.Name + entry.CentralExtra + entry.Comment;
	}
	// Leaves an archive that can be read only by walking its local headers.
	if (!withCentralDirectory)
		return zip;
	// Measured before the directory is appended, so it is the directory's own start.
	const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
	zip += central;
	put32(zip, 0x06054b50);
	put16(zip, 0);
	put16(zip, 0);
	put16(zip, static_cast<uint32_t>(entries.size()));
	put16(zip, static_cast<uint32_t>(entries.size()));
	put32(zip, static_cast<uint32_t>(central.size()));
	put32(zip, centralOffset);
	put16(zip, 0);
	return zip;
}

std::string buildKca(const std::vector<SKcaFixtureEntry>& entries, const std::string& key, SKcaLayout layout)
{
	std::string directory;
	auto directorySize = [&entries]() {
		// Two bytes for the name's length, the name, then four each for offset and size: "a.txt"
		// takes 15. It must match what the loop below writes, or the offsets of a directory-first
		// file go wrong.
		size_t size = 0;
		for (const auto& entry : entries)
			size += 2 + entry.Name.size() + 8;
		return size;
	};
	const uint32_t directoryOffset = layout.DirectoryFirst ? 16 + layout.DirectoryPadding : 0;
	// With the directory first, its size must be known before any offset is written. A padding of
	// 4 and the single entry "a.txt" put the directory at 20 and the data at 35. Otherwise the
	// data follows the 16-byte header directly.
	uint32_t dataOffset = layout.DirectoryFirst ? static_cast<uint32_t>(directoryOffset + directorySize()) : 16;

	std::string data;
	for (const auto& entry : entries) {
		put16(directory, static_cast<uint32_t>(entry.Name.size()));
		directory += entry.Name;
		put32(directory, dataOffset + static_cast<uint32_t>(data.size()));
		put32(directory, static_cast<uint32_t>(entry.Data.size()));
		data += entry.Data;
	}

	std::string file = "KCA";
	// Added on its own, because the literal above ends at its terminator. These four bytes and the
	// three numbers below make up the 16-byte header.
	file += '\0';
	put32(file, layout.DirectoryFirst ? directoryOffset : static_cast<uint32_t>(16 + data.size()));
	// ExtraCount makes the header announce more entries than the directory has: 2 entries and an
	// extra of 1 give 3.
	put32(file, static_cast<uint32_t>(entries.size()) + layout.ExtraCount);
	put32(file, 0);
	if (layout.DirectoryFirst)
		file += std::string(layout.DirectoryPadding, 'p') + directory + data;
	else
		file += data + directory;
	// The header stays plain. The key starts at byte 16 and repeats without a break over padding,
	// directory and data: with a key of 3 bytes, byte 19 uses the first one again. An empty key
	// leaves the file as it is and never reaches the division by its size.
	for (size_t x = 16; x < file.size() && !key.empty(); ++x)
		file[x] = static_cast<char>(file[x] ^ key[(x - 16) % key.size()]);
	return file;
}

irr::io::IReadFile* createBytesFile(const std::string& bytes, const std::string& name)
{
	// The file gets its own copy of the bytes, and the caller takes over the new object.
	return new io::CArchiveEntryReadFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), name);
}

std::string readRest(irr::io::IReadFile* file)
{
	std::string text;
	// Kept small so that longer texts take several reads: 20 bytes can come as 7, 7 and 6. A read
	// of 0 or less ends the loop.
	char buffer[7];
	while (true) {
		const int read = file->read(buffer, sizeof(buffer));
		if (read <= 0)
			break;
		text.append(buffer, static_cast<size_t>(read));
	}
	return text;
}

} // namespace korvix::test
