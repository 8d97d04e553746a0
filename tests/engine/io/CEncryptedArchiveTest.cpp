/*
 * Builds content archives in memory and opens them through the loader, checking which are
 * accepted, what their entries read as and which error is logged. The layout relied on is a
 * 16-byte header, with the directory offset at 4 and the record count at 8, then entry data and
 * directory in either order. Everything behind the header is combined with a repeating key from
 * the settings. Helpers patch bytes of such archives, so that refused and accepted forms can sit
 * one byte apart.
 */
#include "engine/io/CEncryptedArchive.h"
#include "engine/io/CEncryptedArchiveLoader.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/CCapturingLogSink.h"

#include <gtest/gtest.h>

namespace korvix::io {
namespace {

using test::buildKca;
using test::readRest;

// The loader, the settings and this file reference go when the function returns, so the archive
// has to hold on to whatever it needs. The backslash in the name serves the getName check, which
// expects a forward slash.
CSmartPointer<IArchive> openKcaWithSetting(const std::string& bytes, const std::wstring& setting,
	bool ignoreCase = false, bool ignorePaths = false)
{
	auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
	settings->setStringW("AssetsCryptKey", setting);
	CEncryptedArchiveLoader loader(nullptr, settings.get());
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(bytes, "content\\test.kca"));
	return CSmartPointer<IArchive>::adopt(loader.createArchive(file.get(), ignoreCase, ignorePaths));
}

CSmartPointer<IArchive> openKca(const std::string& bytes, const std::string& key, bool ignoreCase = false,
	bool ignorePaths = false)
{
	return openKcaWithSetting(bytes, std::wstring(key.begin(), key.end()), ignoreCase, ignorePaths);
}

std::string le32(uint32_t value)
{
	const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
		static_cast<char>(value >> 24)};
	return std::string(bytes, 4);
}

// Works on a copy, so shared fixtures stay unchanged. The length stays the same as long as the
// replacement ends inside the string.
std::string withBytes(std::string bytes, size_t offset, const std::string& replacement)
{
	return bytes.replace(offset, replacement.size(), replacement);
}

std::string readEntry(IArchive* archive, const std::string& name)
{
	auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
	return file ? readRest(file.get()) : "<null>";
}

// Not in sorted order: a.txt is last here but first in an opened archive, so index 0 there is
// Entries[2]. Its 41 bytes make even the longest key below, 28 characters, wrap around.
const std::vector<test::SKcaFixtureEntry> Entries = {
	{"scenes/Main.kscn", "<Scene/>"},
	{"b.txt", "second entry"},
	{"a.txt", "first entry, a little longer than the key"},
};

TEST(CEncryptedArchive, ReadsWithTheKeyAtEveryOffset)
{
	struct SCase
	{
		const char* Key;
		test::SKcaLayout Layout;
	};
	const SCase cases[] = {
		{"", {}},
		{"k", {}},
		{"abc", {}},
		// directory at 20: its first byte goes with the key's second character
		{"abc", {true, 4}},
		// an entry at 16 + n starts again from the key's first character
		{"abc", {true, 3}},
		// the directory right behind the header
		{"abc", {true, 0}},
		{"a longer key than most names", {true, 1}},
	};
	for (const SCase& c : cases) {
		const std::string bytes = buildKca(Entries, c.Key, c.Layout);
		CSmartPointer<IArchive> archive = openKca(bytes, c.Key);
		ASSERT_TRUE(archive) << c.Key;
		ASSERT_EQ(archive->getFileCount(), 3u) << c.Key;
		for (const auto& entry : Entries)
			EXPECT_EQ(readEntry(archive.get(), entry.Name), entry.Data) << c.Key << " " << entry.Name;
	}

	// the fixture itself follows the rule the reader is checked against
	const std::string bytes = buildKca(Entries, "abc", {true, 4});
	// The directory starts with the low byte of the first name's length, 16. It lies 4 bytes
	// behind the header and 4 % 3 = 1 picks 'b', so the stored byte is 0x10 ^ 0x62 = 0x72.
	EXPECT_EQ(static_cast<uint8_t>(bytes[20]), static_cast<uint8_t>(Entries[0].Name.size() ^ 'b'));
	EXPECT_EQ(bytes.substr(0, 4), std::string("KCA\0", 4));
}

TEST(CEncryptedArchive, SortsAndFindsByTheIgnoreFlags)
{
	CSmartPointer<IArchive> archive = openKca(buildKca(Entries, "key"), "key");
	ASSERT_TRUE(archive);
	EXPECT_EQ(archive->getFileInfo(0)->Name, "a.txt");
	EXPECT_EQ(archive->getFileInfo(2)->Name, "scenes/Main.kscn");
	EXPECT_EQ(archive->getFileInfo(2)->FolderPart, "");
	EXPECT_EQ(archive->getFileInfo(3), nullptr);
	// Three entries make 3 the first index out of range.
	EXPECT_EQ(archive->openFile(3u), nullptr);
	EXPECT_EQ(archive->getName(), "content/test.kca");
	EXPECT_EQ(archive->getType(), "kca");
	EXPECT_EQ(archive->findFile("scenes/main.kscn"), -1);

	// stored names are kept: with the flags, only lower-case names without folders can be found
	CSmartPointer<IArchive> flagged = openKca(buildKca(Entries, "key"), "key", true, true);
	// The asked name loses its folder and its capitals, so X/B.TXT becomes b.txt and matches.
	// scenes/Main.kscn becomes main.kscn, which equals no stored name.
	EXPECT_EQ(readEntry(flagged.get(), "X/B.TXT"), "second entry");
	EXPECT_EQ(flagged->findFile("scenes/Main.kscn"), -1);
}

TEST(CEncryptedArchive, EntriesOutliveTheArchiveAndHaveTheirOwnPositions)
{
	CSmartPointer<IArchive> archive = openKca(buildKca(Entries, "key"), "key");
	ASSERT_TRUE(archive);
	auto first = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile("a.txt"));
	auto second = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile("a.txt"));
	// Lets go of the archive while both entries are open; they must keep the data alive on their
	// own.
	archive = nullptr;
	EXPECT_EQ(first->read(nullptr, 5), 0);
	char buffer[5] = {};
	ASSERT_EQ(first->read(buffer, 5), 5);
	EXPECT_EQ(std::string(buffer, 5), "first");
	EXPECT_EQ(second->getPos(), 0);
	EXPECT_EQ(readRest(second.get()), Entries[2].Data);
	EXPECT_STREQ(first->getFileName().c_str(), "a.txt");
}

TEST(CEncryptedArchive, RefusesFilesThatAreNotSuchArchives)
{
	struct SCase
	{
		const char* What;
		std::string Bytes;
		const char* Message;
		// Cases that patch a record pass an empty key, so the patched byte is the value the reader
		// sees. The header is plain under a key too.
		const char* Key = "k";
	};
	std::string outside = buildKca({{"a.txt", "data"}}, "");
	// Data at 16, four bytes long, then two length bytes and five name bytes put the offset field
	// at 27. Its low byte goes from 16 to 127 in a file of 35 bytes.
	outside[16 + 4 + 2 + 5] = 0x7f; // data offset far beyond the end
	std::string overlapping = buildKca({{"a.txt", "data"}}, "", {true, 0});
	overlapping[4] = 8; // directory inside the header
	// one entry: data at 16, directory at 20, the entry's data offset at 27 and its size at 31
	const std::string one = buildKca({{"a.txt", "data"}}, "");
	const std::string header = buildKca({}, "");
	const std::string whole = buildKca(Entries, "k");
	// The archive called one has 35 bytes, its data at 16: a size of 0x14 = 20 ends at 36, one
	// byte too far. The nine-byte case points the directory of a 26-byte file at 17, and 26 - 17 =
	// 9 is one short of the smallest record.
	const SCase cases[] = {
		{"text", "just some text in a .kca file", "Not a content archive"},
		{"short header", std::string("KCA\0\0\0", 6), "Not a content archive"},
		{"header one byte short", header.substr(0, 15), "Not a content archive"},
		{"magic K", withBytes(header, 0, "X"), "Not a content archive"},
		{"magic C", withBytes(header, 1, "X"), "Not a content archive"},
		{"magic A", withBytes(header, 2, "X"), "Not a content archive"},
		{"magic end", withBytes(header, 3, "1"), "Not a content archive"},
		{"directory beyond the end", withBytes(header, 4, std::string(8, '\xff')), "Unable to read file description"},
		{"directory cut inside a record", whole.substr(0, whole.size() - 3), "Unable to read file description"},
		{"entry data inside the header", withBytes(one, 27, "\x08"), "Content archive entry lies outside the file", ""},
		{"entry one byte past the end", withBytes(one, 31, "\x14"), "Content archive entry lies outside the file", ""},
		{"count beyond the file", buildKca(Entries, "k", {false, 0, 1}), "Unable to read file description"},
		{"huge count", [] {
			 std::string bytes = buildKca({}, "");
			 // Claims 4294967295 records in a file that ends with its header.
			 bytes[8] = bytes[9] = bytes[10] = bytes[11] = '\xff';
			 return bytes;
		 }(), "Unable to read file description"},
		{"entry outside", outside, "Content archive entry lies outside the file", ""},
		// the directory's place: a record needs ten bytes from it to the end
		{"directory past the end", withBytes(one, 4, le32(uint32_t(one.size() + 1))), "Unable to read file description", ""},
		{"directory at the end", withBytes(one, 4, le32(uint32_t(one.size()))), "Unable to read file description", ""},
		{"room for nine bytes of a record", withBytes(buildKca({{"", ""}}, ""), 4, le32(17)),
			"Unable to read file description", ""},
		{"directory in the header", overlapping, "Unable to read file description", ""},
	};
	for (const SCase& c : cases) {
		test::CScopedLogCapture capture;
		EXPECT_FALSE(openKca(c.Bytes, c.Key)) << c.What;
		// The message is matched too, so a case cannot pass by failing a check that reports
		// something else.
		EXPECT_TRUE(capture.contains(c.Message, ELL_ERROR)) << c.What;
	}
	// a file that ends in the middle of entry data
	const std::string dataLast = buildKca(Entries, "k", {true, 0});
	test::CScopedLogCapture capture;
	// With the directory in front the records are intact, and only entry data is cut.
	EXPECT_FALSE(openKca(dataLast.substr(0, dataLast.size() - 3), "k"));
}

TEST(CEncryptedArchive, AcceptsTheSmallestValidForms)
{
	const std::string header = buildKca({}, "");
	// an empty entry's offset is never followed
	std::string emptyAnywhere = buildKca({{"empty", ""}}, "");
	// Without data the directory starts at 16, and two length bytes and five name bytes put the
	// offset field at 23.
	emptyAnywhere.replace(16 + 2 + 5, 4, std::string(4, '\xff'));
	// one entry whose data runs to the last byte of the file
	std::string toTheEnd = buildKca({{"a.txt", "data"}}, "");
	// 35 - 16 = 19 bytes, running over the directory as well. A size of 20 is the refused case in
	// the test above.
	toTheEnd[31] = static_cast<char>(toTheEnd.size() - 16);
	struct SCase
	{
		const char* What;
		std::string Bytes;
		unsigned Count;
	};
	const SCase cases[] = {
		{"the header alone", header, 0},
		{"no entries, the directory anywhere", withBytes(header, 4, std::string(4, '\xff')), 0},
		{"no entries, the directory inside the header", withBytes(header, 4, std::string(4, '\0')), 0},
		{"the smallest record, filling the file", buildKca({{"", ""}}, ""), 1},
		{"an empty entry pointing anywhere", emptyAnywhere, 1},
		{"data to the last byte", toTheEnd, 1},
	};
	for (const SCase& c : cases) {
		test::CScopedLogCapture capture;
		CSmartPointer<IArchive> archive = openKca(c.Bytes, "");
		ASSERT_TRUE(archive) << c.What;
		EXPECT_EQ(archive->getFileCount(), c.Count) << c.What;
		EXPECT_TRUE(capture.sink().Lines.empty()) << c.What;
	}
	CSmartPointer<IArchive> archive = openKca(toTheEnd, "");
	EXPECT_EQ(readEntry(archive.get(), "a.txt").size(), toTheEnd.size() - 16);
}

TEST(CEncryptedArchive, EmptyEntriesGiveNull)
{
	CSmartPointer<IArchive> archive = openKca(buildKca({{"empty", ""}, {"full", "x"}}, "k"), "k");
	ASSERT_TRUE(archive);
	// An empty entry is counted in the archive but opens as null, just as a missing name does.
	EXPECT_EQ(archive->openFile("empty"), nullptr);
	EXPECT_EQ(readEntry(archive.get(), "full"), "x");
}

TEST(CEncryptedArchiveLoader, RecognisesByContentAndName)
{
	CEncryptedArchiveLoader loader(nullptr, nullptr);
	// The name has no extension, so only the content can be what is recognised.
	auto kca = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(buildKca(Entries, ""), "a"));
	EXPECT_TRUE(loader.recognises(kca.get()));
	// The position is back at the start, and createArchive below takes this same file object.
	EXPECT_EQ(kca->getPos(), 0);
	const std::string header = buildKca({}, "");
	// Fifteen bytes hold the magic but not a whole header, so they are refused.
	const std::pair<std::string, bool> starts[] = {
		{header, true},
		{header.substr(0, 15), false},
		{std::string("KCA\0", 4), false},
		{withBytes(header, 0, "X"), false},
		{withBytes(header, 1, "X"), false},
		{withBytes(header, 2, "X"), false},
		{withBytes(header, 3, "1"), false},
	};
	for (const auto& [bytes, recognised] : starts) {
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile(bytes, "k"));
		EXPECT_EQ(loader.recognises(file.get()), recognised) << bytes.size() << " " << bytes.substr(0, 4);
	}
	EXPECT_FALSE(loader.recognises(nullptr));
	EXPECT_EQ(loader.createArchive(static_cast<irr::io::IReadFile*>(nullptr), false, false), nullptr);
	EXPECT_TRUE(loader.acceptsName("content.kca"));
	EXPECT_TRUE(loader.acceptsName("CONTENT.KCA"));
	EXPECT_FALSE(loader.acceptsName("content.zip"));
	// no settings: the empty key
	auto archive = CSmartPointer<IArchive>::adopt(loader.createArchive(kca.get(), false, false));
	ASSERT_TRUE(archive);
	EXPECT_EQ(readEntry(archive.get(), "b.txt"), "second entry");
}

TEST(CEncryptedArchiveLoader, KeyCharactersCountByTheirLowByte)
{
	// Each wide character gives its low byte: U+00E9 gives E9 and U+20AC gives AC. Four characters
	// therefore make a key of four bytes, not the longer UTF-8 form.
	const std::string bytes = buildKca(Entries, "k\xe9y\xac");
	CSmartPointer<IArchive> archive = openKcaWithSetting(bytes, L"k\u00e9y\u20ac");
	ASSERT_TRUE(archive);
	EXPECT_EQ(readEntry(archive.get(), "a.txt"), Entries[2].Data);
}

} // namespace
} // namespace korvix::io
