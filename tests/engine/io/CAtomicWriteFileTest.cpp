/*
 * Exercises a file writer that collects data in a temporary beside the target and puts it in the
 * target's place on commit. Each test works in its own temporary folder and checks both return
 * values and what is left on the disk. One file system is rigged to report names as free, which
 * leaves noticing a taken name to the creation itself. The last tests cover clearing up after
 * unfinished saves.
 */
#include "engine/io/CAtomicWriteFile.h"
#include "engine/io/CFileSystem.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace korvix::io {
namespace {

// Answers every name as free, as when another writer takes it between the
// check and the creation; temporary names come from a fixed list.
class CRacingFileSystem : public CFileSystem
{
public:
	// The list must not be empty, since its size is the divisor. Draws wrap around, so {42} offers
	// 42 for ever while {42, 43} alternates.
	explicit CRacingFileSystem(std::vector<uint32_t> numbers) : CFileSystem(nullptr)
	{
		setRandomSource([this, numbers]() { return numbers[Next++ % numbers.size()]; });
	}
	bool fileExists(const std::string&, bool) override { return false; }

private:
	size_t Next = 0;
};

size_t entryCount(const std::string& folder)
{
	return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(CAtomicWriteFileTest, ReplacesTheTargetOnlyOnCommit)
{
	test::CTemporaryFolder folder;
	folder.writeFile("data.bin", "old");
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	{
		// The inner scope ends the writer's life before the checks that follow it, since dropping
		// the writer is what removes the temporary.
		auto file = CSmartPointer<CAtomicWriteFile>::adopt(CAtomicWriteFile::create(fileSystem.get(), folder / "data.bin", 0600));
		ASSERT_TRUE(file);
		EXPECT_EQ(file->write("new data", 8), 8);
		EXPECT_EQ(file->getPos(), 8);
		EXPECT_EQ(test::readWholeFile(folder / "data.bin"), "old");
		EXPECT_EQ(entryCount(folder.path()), 2u);
	}
	// dropped without a commit: the temporary goes, the target stays
	EXPECT_EQ(test::readWholeFile(folder / "data.bin"), "old");
	EXPECT_EQ(entryCount(folder.path()), 1u);

	auto file = CSmartPointer<CAtomicWriteFile>::adopt(CAtomicWriteFile::create(fileSystem.get(), folder / "data.bin", 0600));
	ASSERT_TRUE(file);
	// A null buffer writes nothing and does not spoil the save: the commit below still succeeds.
	EXPECT_EQ(file->write(nullptr, 4), 0);
	EXPECT_EQ(file->write("new data", 8), 8);
	ASSERT_TRUE(file->commit());
	// A writer commits once. After that a second commit and a late write are both refused, the
	// write without a log line.
	EXPECT_FALSE(file->commit());
	{
		test::CScopedLogCapture log;
		EXPECT_EQ(file->write("late", 4), 0);
		EXPECT_TRUE(log.sink().Lines.empty());
	}
	EXPECT_EQ(test::readWholeFile(folder / "data.bin"), "new data");
	EXPECT_EQ(entryCount(folder.path()), 1u);
	struct stat info;
	ASSERT_EQ(stat((folder / "data.bin").c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CAtomicWriteFileTest, NeverWritesThroughANamePlantedBeforeIt)
{
	test::CTemporaryFolder folder;
	folder.writeFile("victim", "keep");
	// The first number drawn is 42, so the first candidate is this link to victim. The rigged file
	// system calls it free, hence only a creation that refuses existing names can move on to 43
	// and leave victim alone.
	std::filesystem::create_symlink(folder / "victim", folder / "data.bin.partial000042");
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(new CRacingFileSystem({42, 43}));
	auto file = CSmartPointer<CAtomicWriteFile>::adopt(CAtomicWriteFile::create(fileSystem.get(), folder / "data.bin", 0644));
	ASSERT_TRUE(file);
	EXPECT_EQ(file->getTemporaryPath(), folder / "data.bin.partial000043");
	EXPECT_EQ(file->write("x", 1), 1);
	ASSERT_TRUE(file->commit());
	EXPECT_EQ(test::readWholeFile(folder / "victim"), "keep");
	EXPECT_EQ(test::readWholeFile(folder / "data.bin"), "x");

	// every name taken: refused, not written through
	auto stuck = CSmartPointer<IFileSystem>::adopt(new CRacingFileSystem({42}));
	test::CScopedLogCapture log;
	// Every retry draws 42 again, so create has to give up after a bounded number of tries;
	// otherwise this call would not return.
	EXPECT_EQ(CAtomicWriteFile::create(stuck.get(), folder / "data.bin", 0644), nullptr);
	EXPECT_TRUE(log.contains("Could not find a free temporary name for", ELL_ERROR));
	EXPECT_EQ(test::readWholeFile(folder / "victim"), "keep");
}

TEST(CAtomicWriteFileTest, RefusesWhatItCannotCreate)
{
	test::CTemporaryFolder folder;
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	test::CScopedLogCapture log;
	EXPECT_EQ(CAtomicWriteFile::create(fileSystem.get(), folder / "missing/data.bin", 0600), nullptr);
	ASSERT_EQ(log.sink().Lines.size(), 1u);
	EXPECT_EQ(log.sink().Lines[0].Level, ELL_ERROR);
	EXPECT_EQ(log.sink().Lines[0].Text.rfind("Could not create a temporary file for", 0), 0u) << log.sink().Lines[0].Text;
	// A path that ends in a slash has no file name to build a temporary name from.
	EXPECT_EQ(CAtomicWriteFile::create(fileSystem.get(), folder.path() + "/", 0600), nullptr);
	EXPECT_EQ(CAtomicWriteFile::create(fileSystem.get(), "", 0600), nullptr);
	EXPECT_EQ(CAtomicWriteFile::create(nullptr, folder / "data.bin", 0600), nullptr);
	EXPECT_EQ(entryCount(folder.path()), 0u);
}

TEST(CAtomicWriteFileTest, AFailedReplaceLeavesNoTemporary)
{
	test::CTemporaryFolder folder;
	// A file cannot be renamed over a folder, so the commit fails at the replacement, after the
	// data was written.
	std::filesystem::create_directories(folder / "data.bin/inside");
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	auto file = CSmartPointer<CAtomicWriteFile>::adopt(CAtomicWriteFile::create(fileSystem.get(), folder / "data.bin", 0600));
	ASSERT_TRUE(file);
	EXPECT_EQ(file->write("x", 1), 1);
	test::CScopedLogCapture log;
	EXPECT_FALSE(file->commit());
	ASSERT_EQ(log.sink().Lines.size(), 1u);
	EXPECT_EQ(log.sink().Lines[0].Text.rfind("Could not replace", 0), 0u) << log.sink().Lines[0].Text;
	EXPECT_EQ(entryCount(folder.path()), 1u);
	EXPECT_TRUE(std::filesystem::is_directory(folder / "data.bin/inside"));
	// A failed commit ends the writer just as a successful one does.
	EXPECT_EQ(file->write("y", 1), 0);
}

TEST(CAtomicWriteFileTest, OnlyTemporariesThatNoWriterHoldsAreRemovedAsStale)
{
	test::CTemporaryFolder folder;
	folder.writeFile("victim", "keep");
	// A stale name is the target's name, .partial and exactly six digits.
	const std::string stale[] = {"data.bin.partial000001", "data.bin.partial999998"};
	// These miss the pattern somewhere: no suffix, two digits, seven digits, a letter among the
	// digits, another name in front or another marker.
	const std::string kept[] = {"data.bin", "data.bin.partial12", "data.bin.partial00000x", "data.bin.partial0000011",
		"other.bin.partial000001", "xdata.bin.partial000001", "data.bix.partial000001", "data.bin.tmp000001"};
	for (const auto& name : stale)
		folder.writeFile(name, "cut off");
	for (const auto& name : kept)
		folder.writeFile(name, "someone's");
	// This link and the folder after it match by name but are not regular files, so they stay. The
	// text of victim shows that the link was not followed either.
	std::filesystem::create_symlink(folder / "victim", folder / "data.bin.partial000003");
	std::filesystem::create_directory(folder / "data.bin.partial000004");
	auto fileSystem = CSmartPointer<IFileSystem>::adopt(createFileSystem());
	// Kept open across the clean-up, so that one matching regular file belongs to a live writer.
	auto writing = CSmartPointer<CAtomicWriteFile>::adopt(CAtomicWriteFile::create(fileSystem.get(), folder / "data.bin", 0600));
	ASSERT_TRUE(writing);

	test::CScopedLogCapture log;
	// The result counts removed files only, so the link, the folder and the live temporary are not
	// in it.
	EXPECT_EQ(CAtomicWriteFile::removeStaleTemporaries(folder / "data.bin"), 2);
	for (const auto& name : stale)
		EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
	for (const auto& name : kept)
		EXPECT_EQ(test::readWholeFile(folder / name), "someone's") << name;
	EXPECT_TRUE(std::filesystem::is_symlink(folder / "data.bin.partial000003"));
	EXPECT_TRUE(std::filesystem::is_directory(folder / "data.bin.partial000004"));
	EXPECT_EQ(test::readWholeFile(folder / "victim"), "keep");
	EXPECT_TRUE(std::filesystem::exists(writing->getTemporaryPath())) << "a save under way keeps its file";
	EXPECT_TRUE(log.contains("Removed the temporary file of an unfinished save", ELL_INFORMATION));
	EXPECT_EQ(writing->write("x", 1), 1);
	EXPECT_TRUE(writing->commit());
	EXPECT_EQ(CAtomicWriteFile::removeStaleTemporaries(folder / "missing/data.bin"), 0);
}

TEST(CAtomicWriteFileTest, TemporariesOfOtherUsersAreNotRemoved)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can give a file to another user";
	test::CTemporaryFolder folder;
	folder.writeFile("data.bin.partial000001", "another user's");
	// Root could delete this file, so its survival shows that the owner is compared and not left
	// to file permissions.
	ASSERT_EQ(chown((folder / "data.bin.partial000001").c_str(), 65534, 65534), 0);
	EXPECT_EQ(CAtomicWriteFile::removeStaleTemporaries(folder / "data.bin"), 0);
	EXPECT_EQ(test::readWholeFile(folder / "data.bin.partial000001"), "another user's");
}

} // namespace
} // namespace korvix::io
