/*
 * Packs temporary folders with the packer program, run through the shell, and checks the result
 * from outside. Good runs are proved by mounting the archive with the engine's own file system and
 * reading the files back. Bad runs are proved by the exit status, the text on stderr and the
 * absence of output. The key travels two ways: as UTF-8 bytes to the packer, by environment
 * variable or option, and as a wide string in the AssetsCryptKey setting to the reader. A test
 * passes only if both sides arrive at the same key.
 */
#include "engine/io/CFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/CTemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvix::io {
namespace {

// The packer in tools/ writes what the engine's reader reads.
TEST(KcaPack, FolderPackedAndMountedWithTheKey)
{
	test::CTemporaryFolder root;
	std::string binary;
	// The cast keeps the low byte, so i = 37 gives 259, stored as 3. As 7 is odd, 3000 steps run
	// through all 256 byte values, zero included, which plain text would not.
	for (int i = 0; i < 3000; ++i)
		binary += static_cast<char>(i * 7);
	root.writeFile("in/scenes/Main.kscn", "<Scene/>");
	root.writeFile("in/images/a.bin", binary);
	root.writeFile("in/readme.txt", "text");
	root.writeFile("in/empty", "");

	struct SCase
	{
		const char* Environment;
		const char* Argument;
		const wchar_t* Setting;
	};
	// The first row takes the key from the environment, the second shows that --key wins over the
	// variable, and the third gives the packer no key at all.
	const SCase cases[] = {
		{"from the environment", nullptr, L"from the environment"},
		{"ignored", "on the line", L"on the line"},
		{nullptr, nullptr, L""},
	};
	// Each pass writes content.kca into the folder it packs, so from the second pass on the
	// archive of the pass before already lies there. The count of 4 below must hold then too.
	for (const SCase& c : cases) {
		std::string command;
		// env -u removes a variable inherited from whoever runs the tests; otherwise the row
		// without a key would depend on that shell.
		if (c.Environment)
			command += std::string("KORVIX_ASSETS_KEY='") + c.Environment + "' ";
		else
			command += "env -u KORVIX_ASSETS_KEY ";
		command += std::string("'") + KCA_PACK_PROGRAM + "' ";
		if (c.Argument)
			command += std::string("--key '") + c.Argument + "' ";
		command += "'" + (root / "in") + "' '" + (root / "in/content.kca") + "' >/dev/null";
		ASSERT_EQ(std::system(command.c_str()), 0) << command;

		auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		settings->setStringW("AssetsCryptKey", c.Setting);
		auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem(settings.get()));
		// The archive is not adopted, unlike the files opened from it, and is used only while
		// fileSystem lives.
		IArchive* archive = fileSystem->addArchive(root / "in/content.kca");
		ASSERT_TRUE(archive);
		// the archive being written is not packed into itself
		EXPECT_EQ(archive->getFileCount(), 4u);
		const std::pair<const char*, std::string> expected[] = {
			{"scenes/Main.kscn", "<Scene/>"}, {"images/a.bin", binary}, {"readme.txt", "text"}};
		for (const auto& [name, data] : expected) {
			auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile(name));
			ASSERT_TRUE(file) << name;
			EXPECT_EQ(test::readRest(file.get()), data) << name;
		}
		// The empty file is the fourth of the 4 counted. It is only looked up, where -1 would mean
		// it was left out.
		EXPECT_NE(archive->findFile("empty"), -1);
	}
}

// Runs the packer with arguments (each quoted) and the key in the environment;
// its exit status, and what it wrote to stderr in errors.
int runPacker(const test::CTemporaryFolder& root, const std::string& arguments, const char* key, std::string& errors)
{
	// The variable is set in this process and inherited by the child, so the malformed keys below
	// need no quoting in the command line. It has to stay in scope until std::system returns.
	test::CScopedEnvironment environment("KORVIX_ASSETS_KEY", key);
	const std::string command = std::string("'") + KCA_PACK_PROGRAM + "' " + arguments + " >/dev/null 2>'" +
		(root / "errors.txt") + "'";
	const int status = std::system(command.c_str());
	errors = test::readWholeFile(root / "errors.txt");
	// std::system returns a wait status, not an exit code. A shell that did not exit normally
	// gives -1, which no caller expects, so it cannot pass for a refusal with status 1.
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KcaPack, KeysBeyondAsciiCountByTheirLowByte)
{
	test::CTemporaryFolder root;
	root.writeFile("in/a.txt", "some text, longer than the key");
	// Each row spells one key twice. The bytes e2 82 ac are the single character U+20AC, with low
	// byte ac, so a packer that took the three bytes as they are would get another key than the
	// reader.
	const std::pair<const char*, const wchar_t*> keys[] = {
		{"k\xc3\xa9y\xe2\x82\xac", L"k\u00e9y\u20ac"},
		{"\xf0\x9f\x98\x81x", L"\U0001F601x"},
	};
	for (const auto& [utf8, setting] : keys) {
		std::string errors;
		// Both passes write a.kca, so the second also replaces an archive that is already there.
		ASSERT_EQ(runPacker(root, "'" + (root / "in") + "' '" + (root / "a.kca") + "'", utf8, errors), 0) << errors;
		auto settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		settings->setStringW("AssetsCryptKey", setting);
		auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem(settings.get()));
		IArchive* archive = fileSystem->addArchive(root / "a.kca");
		ASSERT_TRUE(archive);
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(archive->openFile("a.txt"));
		ASSERT_TRUE(file) << utf8;
		EXPECT_EQ(test::readRest(file.get()), "some text, longer than the key");
	}
}

TEST(KcaPack, RefusesWhatItCannotPack)
{
	test::CTemporaryFolder root;
	root.writeFile("in/a.txt", "a");
	// the offsets are 32-bit: one file this large takes the archive past 4 GiB (sparse, never read)
	root.writeFile("huge/big.bin", "");
	// This is 16 bytes short of 4 GiB: the file's own size still fits in 32 bits, and only what
	// the archive adds to it goes over.
	ASSERT_EQ(truncate((root / "huge/big.bin").c_str(), 0xfffffff0), 0);
	root.writeFile("taken/by/a/folder", "");
	// The trailing space separates this from whatever follows it; out has none, so the rows that
	// append to it bring their own.
	const std::string in = "'" + (root / "in") + "' ";
	const std::string out = "'" + (root / "out.kca") + "'";
	struct SCase
	{
		const char* What;
		std::string Arguments;
		const char* Key;
		const char* Error;
	};
	const SCase cases[] = {
		{"no arguments", "", nullptr, "usage:"},
		{"one argument", in, nullptr, "usage:"},
		{"three arguments", in + out + " extra", nullptr, "usage:"},
		{"a key option without its key", in + out + " --key", nullptr, "usage:"},
		{"no such folder", "'" + (root / "missing") + "' " + out, nullptr, "not a folder"},
		{"output in no folder", in + "'" + (root / "missing/out.kca") + "'", nullptr, "cannot write"},
		{"over 4 GiB", "'" + (root / "huge") + "' " + out, nullptr, "the archive would exceed 4 GiB"},
		{"stray continuation byte", in + out, "k\x80", "the key is not valid UTF-8"},
		{"cut sequence", in + out, "k\xc3", "the key is not valid UTF-8"},
		{"bad continuation", in + out, "\xc3k", "the key is not valid UTF-8"},
		{"no lead byte above 0xf7", in + out, "\xf8\x80\x80", "the key is not valid UTF-8"},
		{"output is a folder", in + "'" + (root / "taken/by") + "'", nullptr, "cannot replace"},
	};
	// Every refusal has to exit with 1, name its reason on stderr and leave nothing behind,
	// neither the archive nor a file of its name with .tmp added.
	for (const SCase& c : cases) {
		std::string errors;
		EXPECT_EQ(runPacker(root, c.Arguments, c.Key, errors), 1) << c.What;
		EXPECT_NE(errors.find(c.Error), std::string::npos) << c.What << ": " << errors;
		EXPECT_FALSE(std::filesystem::exists(root / "out.kca")) << c.What;
		EXPECT_FALSE(std::filesystem::exists(root / "out.kca.tmp")) << c.What;
		EXPECT_FALSE(std::filesystem::exists(root / "taken/by.tmp")) << c.What;
	}
	// The same folder and output succeed once c3 is followed by its continuation byte a9, so the
	// key rows above failed because of their keys and not their paths.
	std::string errors;
	EXPECT_EQ(runPacker(root, in + out, "k\xc3\xa9", errors), 0) << errors;
}

} // namespace
} // namespace korvix::io
