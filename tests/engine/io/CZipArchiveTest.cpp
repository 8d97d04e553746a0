/*
 * Builds small zip archives in memory, breaks them at chosen byte offsets and checks which entries
 * still open and what gets logged. Most tests follow one path: buildZip makes the bytes, openZip
 * turns them into an archive through the loader, and entries are opened by name or index and read
 * to the end. Damage shows at two moments: structural faults end the scan while the archive is
 * being opened, so later entries are missing from the list, while faults in an entry's method,
 * size, data or CRC surface when that entry is opened. A log capture therefore has to exist before
 * openZip is called. The offsets in the tests are sums of header, name and data lengths, so
 * changing a fixture's name or content means recalculating them.
 */
#include "engine/io/CZipArchive.h"
#include "engine/io/CZipArchiveLoader.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace korvix::io {
namespace {

using test::buildZip;
using test::readRest;

// Shifting instead of copying memory gives the same order on any host: 0x01020304 becomes 04 03 02
// 01. The explicit length keeps zero bytes, which would otherwise end the string.
std::string le32(uint32_t value)
{
	const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
		static_cast<char>(value >> 24)};
	return std::string(bytes, 4);
}

// The local file pointer is released on return, so the archive has to hold the file itself for
// entries to be opened later. The backslash in the path is deliberate input: the sorting test
// expects getName to return it as a forward slash.
CSmartPointer<IArchive> openZip(const std::string& bytes, bool ignoreCase = false, bool ignorePaths = false)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(bytes, "fixtures\\test.zip"));
	CZipArchiveLoader loader(nullptr);
	return CSmartPointer<IArchive>::adopt(loader.createArchive(file.get(), ignoreCase, ignorePaths));
}

// A refused entry becomes the text "<null>", so callers can compare results without testing a
// pointer first.
std::string readEntry(IArchive* archive, const std::string& name)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
	return file ? readRest(file.get()) : "<null>";
}

// The two flags choose deflate and a trailing data descriptor. The entries are listed out of
// sorted order, and two of them share the file name a.txt, so they differ only by folder.
const std::vector<test::SZipFixtureEntry> ThreeEntries = {
	{"b.txt", "bee", false, false},
	{"A/a.txt", "upper folder", true, false},
	{"a.txt", "plain a", false, false},
};

TEST(CZipArchive, SortsAndFindsByTheIgnoreFlags)
{
	struct SCase
	{
		bool IgnoreCase;
		bool IgnorePaths;
		const char* Asked;
		// Holds more than one text where ignoring paths makes the two a.txt entries equal; a
		// lookup may then return either of them.
		std::vector<std::string> Accepted;
	};
	const SCase cases[] = {
		{false, false, "a.txt", {"plain a"}},
		{false, false, "A/a.txt", {"upper folder"}},
		{false, false, "A/A.TXT", {"<null>"}},
		{false, false, "B.TXT", {"<null>"}},
		{false, true, "A/a.txt", {"plain a", "upper folder"}},
		{false, true, "x/a.txt", {"plain a", "upper folder"}},
		{false, true, "a.txt", {"plain a", "upper folder"}},
		{true, false, "B.TXT", {"bee"}},
		{true, false, "A/A.TXT", {"upper folder"}},
		{true, true, "X\\B.TXT", {"bee"}},
	};
	for (const SCase& c : cases) {
		// The flags are fixed when the archive is created, so each case opens its own.
		CSmartPointer<IArchive> archive = openZip(buildZip(ThreeEntries), c.IgnoreCase, c.IgnorePaths);
		const std::string got = readEntry(archive.get(), c.Asked);
		EXPECT_NE(std::find(c.Accepted.begin(), c.Accepted.end(), got), c.Accepted.end())
			<< c.Asked << " case " << c.IgnoreCase << " paths " << c.IgnorePaths << " gave " << got;
	}

	CSmartPointer<IArchive> archive = openZip(buildZip(ThreeEntries));
	// The order is by character code: 'A' (65) comes before 'a' (97), which puts "A/a.txt" first.
	// The assertion ends the test on a wrong count, before the entries are dereferenced below.
	ASSERT_EQ(archive->getFileCount(), 3u);
	EXPECT_EQ(archive->getFileInfo(0)->Name, "A/a.txt");
	EXPECT_EQ(archive->getFileInfo(0)->FolderPart, "A/");
	EXPECT_EQ(archive->getFileInfo(1)->Name, "a.txt");
	EXPECT_EQ(archive->getFileInfo(2)->Name, "b.txt");
	EXPECT_EQ(archive->getFileInfo(3), nullptr);
	// The unsigned suffix selects opening by index rather than by name. Index 3 is the first one
	// past the end.
	EXPECT_EQ(archive->openFile(3u), nullptr);
	EXPECT_EQ(archive->getName(), "fixtures/test.zip");
	EXPECT_EQ(archive->getType(), "zip");

	// With case ignored the names are compared in lower case, and '.' (46) sorts before '/' (47),
	// so the entry from the folder moves from index 0 to index 1.
	CSmartPointer<IArchive> lowered = openZip(buildZip(ThreeEntries), true, false);
	// lowered, "a/a.txt" sorts after "a.txt"
	EXPECT_EQ(static_cast<const ZipEntry*>(lowered->getFileInfo(1))->StoredName, "a/a.txt");
}

TEST(CZipArchive, ReadsStoredDeflatedAndDataDescriptorEntries)
{
	// 70000 exceeds 65535, so a length cut to 16 bits anywhere on the way would show in the size
	// or the content.
	const std::string big(70000, 'x');
	const std::vector<test::SZipFixtureEntry> entries = {
		{"stored.txt", "stored bytes", false, false},
		{"dir/deflated.txt", big + "end", true, false},
		{"descriptor/stored.bin", "after the data", false, true},
		{"descriptor/deflated.bin", big, true, true},
		{"empty.txt", "", true, false},
	};
	CSmartPointer<IArchive> archive = openZip(buildZip(entries));
	ASSERT_EQ(archive->getFileCount(), entries.size());
	for (const auto& entry : entries) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(entry.Name));
		ASSERT_TRUE(file) << entry.Name;
		EXPECT_EQ(file->getSize(), static_cast<long>(entry.Data.size())) << entry.Name;
		EXPECT_EQ(readRest(file.get()), entry.Data) << entry.Name;
		// one name, whether the entry was stored or deflated
		EXPECT_STREQ(file->getFileName().c_str(), entry.Name.c_str());
	}
}

TEST(CZipArchive, DataDescriptorWithoutCentralDirectoryStopsTheScan)
{
	test::CScopedLogCapture capture;
	// The false argument leaves out the central directory. The second entry's sizes are given only
	// there, so the scan can't tell where its data ends and stops, keeping what it has already
	// found.
	CSmartPointer<IArchive> archive = openZip(buildZip({{"first.txt", "1"}, {"second.txt", "2", false, true}}, false));
	EXPECT_EQ(archive->getFileCount(), 1u);
	EXPECT_EQ(readEntry(archive.get(), "first.txt"), "1");
	EXPECT_TRUE(capture.contains("Zip entry with a data descriptor has no central directory record", ELL_WARNING));
}

TEST(CZipArchive, EachOpenedEntryHasItsOwnPosition)
{
	CSmartPointer<IArchive> archive = openZip(buildZip({{"s.txt", "0123456789"}, {"d.txt", "abcdefghij", true}}));
	// One stored and one deflated entry, since both kinds must keep a separate position for each
	// opened file.
	for (const char* name : {"s.txt", "d.txt"}) {
		auto first = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
		auto second = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
		ASSERT_TRUE(first && second);
		// A read into a null buffer must return 0 and leave the position alone; otherwise the
		// reads below would not start at the first byte.
		EXPECT_EQ(first->read(nullptr, 4), 0);
		char buffer[4] = {};
		ASSERT_EQ(first->read(buffer, 3), 3);
		EXPECT_EQ(second->getPos(), 0);
		EXPECT_TRUE(second->seek(8));
		// The first file continues at 3 although the second has moved to 8, giving "34" from the
		// digits and "de" from the letters.
		EXPECT_EQ(first->read(buffer, 2), 2);
		EXPECT_EQ(std::string(buffer, 2), name[0] == 's' ? "34" : "de");
		EXPECT_EQ(readRest(second.get()), name[0] == 's' ? "89" : "ij");
		// The entry holds ten bytes, so 11 lies past its end and the seek is refused.
		EXPECT_FALSE(first->seek(11));
	}
}

// Both threads open and read entries of one shared archive, so their reads meet on the same
// underlying file. A position shared between them without protection would mix the two contents.
TEST(CZipArchive, StoredEntriesReadFromTwoThreads)
{
	std::string one(50000, 'a');
	std::string two(50000, 'b');
	for (size_t i = 0; i < one.size(); ++i) {
		// The two entries use different alphabets and different periods, 26 and 23, so bytes taken
		// from the wrong entry or the wrong offset don't match.
		one[i] = static_cast<char>('a' + i % 26);
		two[i] = static_cast<char>('A' + i % 23);
	}
	CSmartPointer<IArchive> archive = openZip(buildZip({{"one", one}, {"two", two}}));
	// Each thread writes only its own element, and the test reads them after both joins, so no
	// lock is needed.
	bool same[2] = {false, false};
	auto reader = [&archive](const char* name, const std::string& expected, bool& result) {
		result = true;
		// One mismatch makes the result false for good, and the remaining rounds skip their reads.
		for (int round = 0; round < 20; ++round)
			result = result && readEntry(archive.get(), name) == expected;
	};
	// A thread copies its arguments, and the lambda's bool& can't bind to such a copy; std::ref
	// passes the test's own flag.
	std::thread first(reader, "one", std::cref(one), std::ref(same[0]));
	std::thread second(reader, "two", std::cref(two), std::ref(same[1]));
	first.join();
	second.join();
	EXPECT_TRUE(same[0]);
	EXPECT_TRUE(same[1]);
}

TEST(CZipArchive, TruncatedAndCorruptFiles)
{
	const std::string text = "some text that deflates well, some text that deflates well";
	// The first entry takes 30 header, 9 name and 5 data bytes, so the second header starts at 44.
	// With its 30 bytes and 10 name bytes, the second entry's data starts at 84.
	const std::string zip = buildZip({{"first.txt", "first"}, {"second.txt", text, true}});

	{
		// cut inside the second entry's data: the first stays readable
		test::CScopedLogCapture capture;
		// Cuts at 88, leaving four bytes of the second entry's data.
		CSmartPointer<IArchive> archive = openZip(zip.substr(0, 30 + 9 + 5 + 30 + 10 + 4));
		EXPECT_EQ(archive->getFileCount(), 1u);
		EXPECT_EQ(readEntry(archive.get(), "first.txt"), "first");
		EXPECT_TRUE(capture.contains("Zip entry runs past the end of the archive", ELL_WARNING));
	}
	{
		// cut inside a header's name
		test::CScopedLogCapture capture;
		// Cuts at 77, after three of the ten name bytes.
		CSmartPointer<IArchive> archive = openZip(zip.substr(0, 30 + 9 + 5 + 30 + 3));
		EXPECT_EQ(archive->getFileCount(), 1u);
		EXPECT_TRUE(capture.contains("Zip archive ends inside an entry's header", ELL_WARNING));
	}
	{
		// Bytes without any zip structure still give an archive object, only an empty one, so the
		// result is not null.
		CSmartPointer<IArchive> archive = openZip("not a zip file at all");
		EXPECT_EQ(archive->getFileCount(), 0u);
	}

	// a Zip64 entry marks its sizes and keeps the real ones in an extra field
	const std::pair<size_t, size_t> zip64Marks[] = {{18, 4}, {22, 4}, {18, 8}};
	// Offsets 18 and 22 of a local header hold the packed and the unpacked size. Either one filled
	// with ff, or both together, has to be refused. The check against the second warning matters
	// because a size taken literally would also run past the end and stop the scan for the wrong
	// reason.
	for (const auto& [offset, length] : zip64Marks) {
		std::string bad = zip;
		bad.replace(44 + offset, length, std::string(length, '\xff'));
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openZip(bad);
		EXPECT_EQ(archive->getFileCount(), 1u) << offset;
		EXPECT_TRUE(capture.contains("Zip64 entry refused: Zip64 archives are not supported", ELL_WARNING)) << offset;
		EXPECT_FALSE(capture.contains("Zip entry runs past the end of the archive", ELL_WARNING)) << offset;
	}

	const size_t secondData = 30 + 9 + 5 + 30 + 10;
	// The two limit cases below are computed from the real packed size, so they stay exact if the
	// text or the compressor's output changes.
	const uint32_t packedSize = static_cast<uint32_t>(test::deflateRaw(text).size());
	struct SCorruption
	{
		const char* What;
		size_t Offset;
		std::string Bytes;
		const char* Message;
	};
	// Offsets count from the second local header at 44: 8 is the method, 14 the CRC and 22 the
	// unpacked size. The text is 58 bytes long, so a claimed 0x50 (80) is too large and 5 too
	// small; both pass the plausibility check and fail only while inflating. The last two size
	// cases sit one byte apart on either side of that check's limit.
	const SCorruption corruptions[] = {
		{"deflate stream", secondData, std::string("\xff\xff\xff", 3), "Error decompressing"},
		{"uncompressed size too large", 44 + 22, std::string("\x50\x00\x00\x00", 4), "Error decompressing"},
		{"uncompressed size too small", 44 + 22, std::string("\x05\x00\x00\x00", 4), "Error decompressing"},
		{"impossible size", 44 + 22, std::string("\x00\x00\x00\x7f", 4), "Zip entry claims an impossible size"},
		// deflate expands at most about 1032 times: the size just past that is refused unread
		{"size past the deflate limit", 44 + 22, le32(packedSize * 1032 + 65), "Zip entry claims an impossible size"},
		{"size at the deflate limit", 44 + 22, le32(packedSize * 1032 + 64), "Error decompressing"},
		{"method", 44 + 8, std::string("\x0c\x00", 2), "File has unsupported compression method."},
		{"CRC", 44 + 14, std::string("\x01\x02\x03\x04", 4), "Zip entry's CRC does not match its data"},
	};
	for (const SCorruption& corruption : corruptions) {
		std::string bad = zip;
		bad.replace(corruption.Offset, corruption.Bytes.size(), corruption.Bytes);
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openZip(bad);
		// The damaged entry is still listed, because these faults are looked at only when it is
		// opened.
		ASSERT_EQ(archive->getFileCount(), 2u) << corruption.What;
		EXPECT_EQ(archive->openFile("second.txt"), nullptr) << corruption.What;
		// the one check meant for it refuses the entry, not a later one
		ASSERT_EQ(capture.sink().Lines.size(), 1u) << corruption.What;
		EXPECT_EQ(capture.sink().Lines[0].Text, corruption.Message) << corruption.What;
		EXPECT_EQ(capture.sink().Lines[0].Level, ELL_ERROR) << corruption.What;
	}

	{
		// all the data and the right CRC, but the stream never ends
		test::CScopedLogCapture capture;
		test::SZipFixtureEntry unfinished{"u.txt", text, true};
		unfinished.Unfinished = true;
		CSmartPointer<IArchive> archive = openZip(buildZip({unfinished}));
		EXPECT_EQ(archive->openFile("u.txt"), nullptr);
		EXPECT_TRUE(capture.contains("Error decompressing", ELL_ERROR));
	}
	{
		// within the deflate limit of its packed size, but larger than any entry may be
		std::string noise(1100000, '\0');
		// A fixed seed makes the same bytes on every run. Noise hardly compresses, so the packed
		// size stays near 1.1 million; times 1032 that is about 1.135 billion, above the claimed
		// 1073741825. The ratio limit therefore lets the size through and the absolute limit has
		// to refuse it.
		uint32_t state = 1;
		for (char& c : noise) {
			state = state * 1664525u + 1013904223u;
			// The top byte is used because the low bits of such a generator repeat after short
			// periods.
			c = static_cast<char>(state >> 24);
		}
		std::string big = buildZip({{"big.bin", noise, true}});
		big.replace(22, 4, le32((1u << 30) + 1));
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openZip(big);
		EXPECT_EQ(archive->openFile("big.bin"), nullptr);
		EXPECT_TRUE(capture.contains("Zip entry claims an impossible size", ELL_ERROR));
	}
}

TEST(CZipArchive, EntriesMustLieInsideTheFile)
{
	test::SZipFixtureEntry unsignedDescriptor{"descriptor.bin", "described", false, true};
	unsignedDescriptor.DescriptorSignature = false;
	// an empty entry last, without a central directory: its data ends exactly at the end
	const std::string endsAtTheEnd = buildZip({{"first.txt", "1"}, {"empty.txt", ""}}, false);
	// The first entry fills 30 + 9 + 1 = 40 bytes. Byte 29 of the header after it is the high byte
	// of the extra field's length, so setting it to 1 means 256.
	std::string extraPastTheEnd = endsAtTheEnd;
	extraPastTheEnd[30 + 9 + 1 + 29] = 1; // the empty entry's extra field: 256 bytes that are not there
	// The comment's length is the last field of the end record. At 65535 bytes it pushes that
	// record as far from the end as the format allows, and the entry's descriptor makes it
	// unreadable unless the record is found.
	std::string longestComment = buildZip({{"d.txt", "data", true, true}});
	longestComment.replace(longestComment.size() - 2, 2, std::string("\xff\xff", 2));
	longestComment += std::string(0xffff, 'c');
	// The directory record itself stays whole; only the stated size shrinks to 10, below the 46
	// bytes a record needs at least. The record must then count as absent.
	std::string shortDirectory = buildZip({{"d.txt", "data", false, true}});
	// the directory's size in the end record: less than one record
	shortDirectory.replace(shortDirectory.size() - 22 + 12, 4, le32(10));

	struct SCase
	{
		const char* What;
		std::string Bytes;
		// Also gives the expected number of listed entries, so an entry that is listed but not
		// named here fails the case.
		std::vector<std::string> Readable;
		// Null means that the log has to stay empty.
		const char* Warning;
	};
	const SCase cases[] = {
		{"data ending at the end", endsAtTheEnd, {"first.txt", "empty.txt"}, nullptr},
		{"extra field past the end", extraPastTheEnd, {"first.txt"}, "Zip entry runs past the end of the archive"},
		{"descriptor without its signature", buildZip({unsignedDescriptor, {"next.txt", "n"}}), {"descriptor.bin", "next.txt"},
			nullptr},
		{"end record behind the longest comment", longestComment, {"d.txt"}, nullptr},
		// its directory record has no name: it fills the directory exactly
		{"descriptor entry without a name", buildZip({{"", "data", false, true}}), {""}, nullptr},
		// the sanitizer build also catches a read past the short directory
		{"directory shorter than a record", shortDirectory, {},
			"Zip entry with a data descriptor has no central directory record"},
	};
	for (const SCase& c : cases) {
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openZip(c.Bytes);
		EXPECT_EQ(archive->getFileCount(), c.Readable.size()) << c.What;
		for (const std::string& name : c.Readable) {
			auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
			EXPECT_TRUE(file) << c.What << " " << name;
		}
		if (c.Warning)
			EXPECT_TRUE(capture.contains(c.Warning, ELL_WARNING)) << c.What;
		else
			EXPECT_TRUE(capture.sink().Lines.empty()) << c.What;
	}
}

// The bytes go through uint8_t first, because a signed char of 0xff would extend to a negative
// number and overwrite the high byte.
uint16_t get16(const std::string& bytes, size_t at)
{
	return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The upper half is widened before the shift, so a top bit that is set can't overflow a signed
// int.
uint32_t get32(const std::string& bytes, size_t at) { return get16(bytes, at) | uint32_t(get16(bytes, at + 2)) << 16; }

// Takes its string by value, as do the two helpers below, so the caller's archive stays intact and
// calls can be nested to change several fields.
std::string with32(std::string bytes, size_t at, uint32_t value) { return bytes.replace(at, 4, le32(value)); }

std::string with16(std::string bytes, size_t at, uint32_t value) { return bytes.replace(at, 2, le32(value).substr(0, 2)); }

std::string withByteFlipped(std::string bytes, size_t at)
{
	// Flipping one bit always yields a different byte, whatever was there before.
	bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
	return bytes;
}

// Three entries: a stored one with an extra field, a deflated one and a stored
// one whose sizes only the central directory gives; their records carry extra
// fields and comments.
std::vector<test::SZipFixtureEntry> guardEntries()
{
	// The string's length is given because the extra field contains zero bytes.
	test::SZipFixtureEntry first{"first.txt", "first entry", false, false};
	first.Extra = std::string("\x01\x00\x02\x00xy", 6);
	first.CentralExtra = "ce";
	first.Comment = "the first comment";
	// The name has 10 bytes, the central extra field 4 and the comment 1. The cases that write 11,
	// 5 and 2 into this entry's record depend on these lengths.
	test::SZipFixtureEntry second{"second.bin", "second entry, second entry, second entry", true, true};
	second.CentralExtra = "more";
	second.Comment = "c";
	test::SZipFixtureEntry third{"third.txt", "third", false, true};
	return {first, second, third};
}

// Each check of the zip structure: the smallest break it refuses, and the
// nearest form it accepts. Only entries that open with their own data count as
// read; the log holds what the check meant for the break says, nothing else.
TEST(CZipArchive, EachStructureCheckRefusesItsSmallestBreak)
{
	const std::vector<test::SZipFixtureEntry> entries = guardEntries();
	const std::string zip = buildZip(entries);
	const size_t size = zip.size();
	const size_t endRecord = size - 22;
	const size_t directory = get32(zip, endRecord + 16);
	// A directory record is 46 fixed bytes followed by the name, the extra field and the comment,
	// whose lengths stand at 28, 30 and 32. The second record, for example, is 46 + 10 + 4 + 1 =
	// 61 bytes long.
	const auto recordLength = [&zip](size_t at) {
		return 46u + get16(zip, at + 28) + get16(zip, at + 30) + get16(zip, at + 32);
	};
	const size_t secondRecord = directory + recordLength(directory);
	const size_t thirdRecord = secondRecord + recordLength(secondRecord);
	// Header, name, extra field and data of the first entry: it ends at 56, where the second local
	// header starts.
	const size_t firstEnd = 30 + 9 + 6 + 11;
	const char* const noRecord = "Zip entry with a data descriptor has no central directory record";
	const char* const outside = "Zip archive's central directory lies outside the file";
	const char* const pastTheEnd = "Zip entry runs past the end of the archive";
	const std::vector<std::string> all = {"first.txt", "second.bin", "third.txt"};
	// What remains when the directory can't be used: the first entry carries its sizes in its
	// local header, while the second needs its record and stops the scan.
	const std::vector<std::string> firstOnly = {"first.txt"};
	// What remains when only the third record is lost.
	const std::vector<std::string> notThird = {"first.txt", "second.bin"};

	struct SCase
	{
		const char* What;
		std::string Bytes;
		std::vector<std::string> Read;
		std::vector<std::string> Log;
	};
	// Most breaks miss a boundary by a single byte. The last record cut to 45 bytes is refused,
	// while 46 is enough. Lengthening a field of the second record makes the walk land one byte
	// beyond the third, so it is the third entry that is lost. In the file cut at 56, a name
	// length of 27 ends at 30 + 27 = 57, and a packed size of 12 ends at 45 + 12 = 57, both one
	// too far.
	const SCase cases[] = {
		{"the whole archive", zip, all, {}},
		// the end record
		{"no room for an end record", std::string("PK\5\6", 4), {}, {}},
		{"an end record alone", std::string("PK\5\6", 4) + std::string(18, '\0'), {}, {}},
		{"end record signature damaged", withByteFlipped(zip, endRecord + 2), firstOnly, {noRecord}},
		// the central directory's place and size
		{"directory starting past the file", with32(with32(zip, endRecord + 12, 0), endRecord + 16, uint32_t(size + 1)),
			firstOnly, {outside, noRecord}},
		{"empty directory at the end of the file",
			with32(with32(zip, endRecord + 12, 0), endRecord + 16, uint32_t(size)), firstOnly, {noRecord}},
		{"directory one byte past the file", with32(zip, endRecord + 12, uint32_t(size - directory + 1)), firstOnly,
			{outside, noRecord}},
		{"directory to the last byte of the file", with32(zip, endRecord + 12, uint32_t(size - directory)), all, {}},
		// its records
		{"last record cut by a byte", with32(zip, endRecord + 12, uint32_t(thirdRecord - directory + 45)), notThird,
			{noRecord}},
		{"last record's fixed part whole", with32(zip, endRecord + 12, uint32_t(thirdRecord - directory + 46)), all, {}},
		{"record signature damaged", withByteFlipped(zip, thirdRecord + 1), notThird, {noRecord}},
		{"record name one byte longer", with16(zip, secondRecord + 28, 11), notThird, {noRecord}},
		{"record extra field one byte longer", with16(zip, secondRecord + 30, 5), notThird, {noRecord}},
		{"record comment one byte longer", with16(zip, secondRecord + 32, 2), notThird, {noRecord}},
		// the local headers, their names and extra fields
		{"local signature damaged", withByteFlipped(zip, firstEnd + 3), firstOnly, {}},
		{"cut before the first name's length", zip.substr(0, 26), {}, {"Zip archive ends inside an entry's header"}},
		{"cut inside the first header", zip.substr(0, 29), {}, {"Zip archive ends inside an entry's header"}},
		{"cut inside the first name", zip.substr(0, 30 + 8), {}, {"Zip archive ends inside an entry's header"}},
		{"name running past the end", with16(zip.substr(0, firstEnd), 26, uint32_t(firstEnd - 29)), {},
			{"Zip archive ends inside an entry's header"}},
		{"name to the last byte", with16(with32(zip.substr(0, firstEnd), 18, 0), 26, 11), {}, {}},
		{"cut inside the first extra field", zip.substr(0, 30 + 9 + 5), {}, {pastTheEnd}},
		// sizes
		{"cut a byte before the end of the first data", zip.substr(0, firstEnd - 1), {}, {pastTheEnd}},
		{"first data one byte longer than the file", with32(zip.substr(0, firstEnd), 18, 12), {}, {pastTheEnd}},
		{"cut after the first data", zip.substr(0, firstEnd), firstOnly, {}},
		// the compression method, checked when the entry opens
		{"method 1", with16(zip, 8, 1), {"second.bin", "third.txt"}, {"File has unsupported compression method."}},
	};
	for (const SCase& c : cases) {
		SCOPED_TRACE(c.What);
		// Covers the opening of the archive and of its entries, since the method is checked only
		// by the latter.
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openZip(c.Bytes);
		std::vector<std::string> read;
		for (unsigned i = 0; i < archive->getFileCount(); ++i) {
			auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(i));
			const std::string name = archive->getFileInfo(i)->Name;
			const auto entry = std::find_if(
				entries.begin(), entries.end(), [&name](const test::SZipFixtureEntry& e) { return e.Name == name; });
			// An entry counts only if its content matches the fixture of the same name, so one
			// that opens with wrong bytes is reported as missing.
			if (file && entry != entries.end() && readRest(file.get()) == entry->Data)
				read.push_back(name);
		}
		EXPECT_EQ(read, c.Read);
		std::vector<std::string> log;
		for (const auto& line : capture.sink().Lines)
			log.push_back(line.Text);
		// Compares the whole list, so an additional, repeated or reordered message fails too.
		EXPECT_EQ(log, c.Log);
	}
}

TEST(CZipArchiveLoader, RecognisesByContentAndName)
{
	CZipArchiveLoader loader(nullptr);
	// The four bytes PK 3 4 alone are enough to be recognised. Each of them is then altered in
	// turn, and three bytes are too few.
	const std::pair<std::string, bool> starts[] = {
		{buildZip(ThreeEntries), true},
		{std::string("PK\3\4", 4), true},
		{std::string("QK\3\4", 4), false},
		{std::string("PL\3\4", 4), false},
		{std::string("PK\4\4", 4), false},
		{std::string("PK\3\5", 4), false},
		{std::string("PK\3", 3), false},
		{"KCA", false},
	};
	for (const auto& [bytes, recognised] : starts) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(bytes, "z"));
		EXPECT_EQ(loader.recognises(file.get()), recognised) << bytes.substr(0, 4);
	}
	EXPECT_FALSE(loader.recognises(nullptr));
	// The extension is compared without regard to case. Below, a bare "zip" has no extension, and
	// in "a.zip.txt" the last one decides.
	for (const char* name : {"a.zip", "b.ZIP", "c.pk3", "d.Pk3"})
		EXPECT_TRUE(loader.acceptsName(name)) << name;
	for (const char* name : {"a.kca", "zip", "a.zip.txt"})
		EXPECT_FALSE(loader.acceptsName(name)) << name;
	// The cast gives the null the type of a file pointer, which settles the overload.
	EXPECT_EQ(loader.createArchive(static_cast<irr::io::IReadFile*>(nullptr), false, false), nullptr);
}

} // namespace
} // namespace korvix::io
