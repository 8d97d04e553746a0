/*
 * Runs the file system against a temporary tree: mounting folders and archives, looking names up,
 * refusing paths that climb out, drawing temporary names and plain disk work. The fixture makes
 * the tree's work folder the working folder, so relative names meet the disk there first and then
 * the mounted archives in order. Files that share a name hold different text, which tells a test
 * what place answered. The working folder belongs to the whole process, so these tests cannot run
 * side by side in one process.
 */
#include "engine/io/CFileSystem.h"
#include "engine/properties/CPropertyContainer.h"
#include "tests/support/ArchiveFixtures.h"
#include "tests/support/CCapturingLogSink.h"
#include "tests/support/CTemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace korvix::io {
namespace {

using test::readRest;

// A temporary working folder with content on the disk, in two mounted folders
// and beside them; the old working folder comes back at the end.
class CFileSystemTest : public ::testing::Test
{
protected:
	// outside.txt lies above the working folder as a target for climbing paths; both.txt and
	// only.txt exist twice to test the search order.
	void SetUp() override
	{
		char buffer[4096];
		ASSERT_TRUE(getcwd(buffer, sizeof(buffer)));
		PreviousFolder = buffer;
		Root.writeFile("outside.txt", "outside");
		Root.writeFile("work/both.txt", "disk");
		Root.writeFile("work/assets/both.txt", "first");
		Root.writeFile("work/assets/only.txt", "first");
		Root.writeFile("work/assets/scenes/x.kscn", "scene");
		Root.writeFile("work/assets/Fonts/Big.XML", "font");
		Root.writeFile("second/only.txt", "second");
		Root.writeFile("second/second.txt", "second");
		ASSERT_EQ(chdir((Root / "work").c_str()), 0);
		Settings = CSmartPointer<CPropertyContainer>::adopt(new CPropertyContainer());
		FileSystem = CSmartPointer<CFileSystem>::adopt(new CFileSystem(Settings.get()));
	}

	// Leaves the temporary folder before the fixture's members are destroyed, so that Root is not
	// removed while it holds the working folder.
	void TearDown() override
	{
		FileSystem = nullptr;
		ASSERT_EQ(chdir(PreviousFolder.c_str()), 0);
	}

	std::string read(const std::string& name)
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(name));
		return file ? readRest(file.get()) : "<null>";
	}

	std::string reportedName(const std::string& name)
	{
		auto file = CSmartPointer<irr::io::IReadFile>::adopt(FileSystem->openFile(name));
		return file ? file->getFileName().c_str() : "<null>";
	}

	test::CTemporaryFolder Root;
	std::string PreviousFolder;
	CSmartPointer<CPropertyContainer> Settings;
	CSmartPointer<CFileSystem> FileSystem;
};

TEST_F(CFileSystemTest, DiskFirstThenArchivesInMountingOrder)
{
	IArchive* assets = FileSystem->addArchive("assets");
	ASSERT_TRUE(assets);
	EXPECT_EQ(assets->getType(), "mount");
	EXPECT_EQ(assets->getName(), Root / "work/assets/");
	ASSERT_TRUE(FileSystem->addArchive(Root / "second"));
	// only.txt is in the zip too, which is mounted third, so reading "first" below depends on the
	// mounting order.
	Root.writeFile("work/data.zip", test::buildZip({{"zipped.txt", "zip", true}, {"only.txt", "zip"}}));
	ASSERT_TRUE(FileSystem->addArchive("data.zip"));
	ASSERT_EQ(FileSystem->getArchiveCount(), 3u);
	EXPECT_EQ(FileSystem->getArchive(3), nullptr);

	EXPECT_EQ(read("both.txt"), "disk");
	EXPECT_EQ(read("only.txt"), "first");
	EXPECT_EQ(read("second.txt"), "second");
	EXPECT_EQ(read("zipped.txt"), "zip");
	EXPECT_EQ(read("missing.txt"), "<null>");
	EXPECT_EQ(reportedName("scenes/x.kscn"), "scenes/x.kscn");

	EXPECT_TRUE(FileSystem->fileExists("second.txt", true));
	// With false only the disk is asked, so a file supplied by a mounted folder or a zip does not
	// count.
	EXPECT_FALSE(FileSystem->fileExists("second.txt", false));
	EXPECT_TRUE(FileSystem->fileExists("zipped.txt", true));
	EXPECT_FALSE(FileSystem->fileExists("zipped.txt", false));
	EXPECT_TRUE(FileSystem->fileExists("both.txt", false));
	// Folders count as existing here, though opening one gives null.
	EXPECT_TRUE(FileSystem->fileExists("assets", false));
	EXPECT_FALSE(FileSystem->fileExists("missing.txt", true));
	// an absolute name in another case is looked up from the root
	EXPECT_TRUE(FileSystem->fileExists(Root / "WORK/both.txt", false));

	// taking the archive out leaves the others in order
	IArchive* second = FileSystem->getArchive(1);
	EXPECT_TRUE(FileSystem->removeArchive(second));
	EXPECT_FALSE(FileSystem->removeArchive(second));
	// removeArchive leaves the reference to the caller, so the pointer is still valid for the
	// refused second call and has to be dropped here.
	second->drop();
	EXPECT_EQ(read("second.txt"), "<null>");
	EXPECT_EQ(read("only.txt"), "first");
	EXPECT_EQ(FileSystem->getArchive(1)->getType(), "zip");
}

TEST_F(CFileSystemTest, NamesWithBackslashesAndOtherCase)
{
	ASSERT_TRUE(FileSystem->addArchive("assets"));
	// scenes/./../only.txt reduces to only.txt, which the mounted folder answers. Both.TXT finds
	// both.txt on the disk before assets is asked, so the disk wins even when the case differs.
	const std::pair<const char*, const char*> cases[] = {
		{"scenes\\x.kscn", "scene"},
		{"SCENES/X.KSCN", "scene"},
		{"fonts/big.xml", "font"},
		{"Fonts\\Big.XML", "font"},
		{"ASSETS/only.txt", "first"},
		{"Both.TXT", "disk"},
		{"scenes/./../only.txt", "first"},
		{Root.path().c_str(), "<null>"},
		{"scenes", "<null>"},
		{"assets", "<null>"},
		// a file where a folder should be
		{"both.txt/inside", "<null>"},
		{"scenes/x.kscn/inside", "<null>"},
	};
	for (const auto& [name, expected] : cases)
		EXPECT_EQ(read(name), expected) << name;
	// Slashes are turned, but the case is the caller's and not the one on the disk.
	EXPECT_EQ(reportedName("SCENES\\X.KSCN"), "SCENES/X.KSCN");
	EXPECT_EQ(read(Root / "WORK/assets/ONLY.txt"), "first");
}

TEST_F(CFileSystemTest, OnlyRegularFilesAreOpened)
{
	ASSERT_TRUE(FileSystem->addArchive("assets"));
	// Opening a pipe for reading normally waits until there is a writer, and here there is none.
	ASSERT_EQ(mkfifo((Root / "work/assets/scenes/pipe.kscn").c_str(), 0600), 0);
	ASSERT_EQ(mkdir((Root / "work/assets/scenes/folder.kscn").c_str(), 0700), 0);
	for (const char* name : {"scenes/pipe.kscn", "scenes/folder.kscn", "assets/scenes/pipe.kscn"}) {
		SCOPED_TRACE(name);
		test::CScopedLogCapture capture;
		// Runs on another thread, so that an open that blocks shows up as a timeout and not as a
		// hung test run.
		auto opened = std::async(std::launch::async, [&] { return read(name); });
		// A future from std::async waits in its destructor, so a stuck thread has to be let go
		// before FAIL returns. O_NONBLOCK keeps the writer's own open from waiting, and the writer
		// is closed only once the reader is through.
		if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
			// a writer lets the waiting open go on
			const int writer = open((Root / "work/assets/scenes/pipe.kscn").c_str(), O_WRONLY | O_NONBLOCK);
			opened.wait();
			close(writer);
			FAIL() << "the open waits for a writer";
		}
		EXPECT_EQ(opened.get(), "<null>");
		EXPECT_TRUE(capture.contains("Not a regular file, not opened", ELL_WARNING));
		EXPECT_EQ(capture.sink().Lines.size(), 1u);
	}
	EXPECT_EQ(read("scenes/x.kscn"), "scene");
}

TEST_F(CFileSystemTest, PathsThatClimbOutAreRefused)
{
	ASSERT_TRUE(FileSystem->addArchive("assets"));
	// outside.txt does exist above the working folder, so null comes from the refusal.
	// a/../../../outside.txt takes one step down and three up, ending two levels above.
	for (const char* name : {"../outside.txt", "scenes/../../outside.txt", "..\\outside.txt", "a/../../../outside.txt"}) {
		test::CScopedLogCapture capture;
		EXPECT_EQ(read(name), "<null>") << name;
		EXPECT_FALSE(FileSystem->fileExists(name, true)) << name;
		EXPECT_TRUE(capture.contains("Refused a path that leaves the content folders", ELL_ERROR)) << name;
	}
	// the mounted folder keeps its own names inside it too
	test::CScopedLogCapture capture;
	// Asked directly, the mounted folder has to refuse by its own check. The file exists, as
	// work/both.txt.
	EXPECT_EQ(FileSystem->getArchive(0)->openFile("../both.txt"), nullptr);
	EXPECT_EQ(FileSystem->getArchive(0)->openFile(Root / "outside.txt"), nullptr);
	EXPECT_TRUE(capture.contains("Refused a path that leaves the mounted folder", ELL_ERROR));
}

TEST_F(CFileSystemTest, ArchivesThatCannotBeMadeAreLoggedOnce)
{
	Root.writeFile("work/bad.kca", "not an archive");
	// A zip under a .kca name still mounts, because its content is recognised.
	Root.writeFile("work/renamed.kca", test::buildZip({{"inside.txt", "zip in disguise"}}));
	Root.writeFile("work/assets/inner.zip", test::buildZip({{"inner.txt", "nested"}}));
	Root.writeFile("work/notes", "a file without an extension is no folder");
	struct SCase
	{
		const char* Name;
		bool Mounted;
		int CouldNotCreate;
	};
	const SCase cases[] = {
		{"missing", false, 1},
		{"missing.kca", false, 1},
		{"missing.zip", false, 1},
		{"bad.kca", false, 1},
		{"renamed.kca", true, 0},
		{"both.txt", false, 1},
		{"notes", false, 1},
		// only the last part of the name counts for the extension
		{"./assets", true, 0},
	};
	for (const SCase& c : cases) {
		test::CScopedLogCapture capture;
		const unsigned before = FileSystem->getArchiveCount();
		EXPECT_EQ(FileSystem->addArchive(c.Name) != nullptr, c.Mounted) << c.Name;
		EXPECT_EQ(FileSystem->getArchiveCount(), before + (c.Mounted ? 1 : 0)) << c.Name;
		int count = 0;
		// Each comparison adds 0 or 1. Other lines may be logged as well, but this one must come
		// exactly once for a failed mount.
		for (const auto& line : capture.sink().Lines)
			count += line.Text == "Could not create archive for" && line.Source == c.Name && line.Level == ELL_ERROR;
		EXPECT_EQ(count, c.CouldNotCreate) << c.Name;
	}
	EXPECT_EQ(read("inside.txt"), "zip in disguise");

	// a zip inside a mounted folder mounts too
	ASSERT_TRUE(FileSystem->addArchive("assets"));
	// inner.zip exists only in work/assets, so it is opened through the mounted folder and not
	// from the working folder.
	ASSERT_TRUE(FileSystem->addArchive("inner.zip"));
	EXPECT_EQ(read("inner.txt"), "nested");

	test::CScopedLogCapture capture;
	EXPECT_EQ(FileSystem->addArchive(static_cast<irr::io::IReadFile*>(nullptr)), nullptr);
	// A null file is refused silently, unlike a name that cannot be mounted.
	EXPECT_TRUE(capture.sink().Lines.empty());

	// an open file is mounted only by a loader that recognises it
	auto text = CSmartPointer<irr::io::IReadFile>::adopt(test::createBytesFile("plain text", "text.zip"));
	const unsigned before = FileSystem->getArchiveCount();
	EXPECT_EQ(FileSystem->addArchive(text.get()), nullptr);
	EXPECT_EQ(FileSystem->getArchiveCount(), before);
	EXPECT_TRUE(capture.contains("Could not create archive for", ELL_ERROR));
	EXPECT_EQ(capture.sink().Lines.size(), 1u);

	// a null loader is not asked
	FileSystem->addArchiveLoader(nullptr);
	EXPECT_EQ(FileSystem->addArchive("missing"), nullptr);
	EXPECT_EQ(FileSystem->addArchive(text.get()), nullptr);
}

TEST_F(CFileSystemTest, ContentArchivesUseTheKeySetWhenMounted)
{
	Root.writeFile("work/one.kca", test::buildKca({{"one.txt", "first archive"}}, "first key"));
	Root.writeFile("work/two.kca", test::buildKca({{"two.txt", "second archive"}}, "another"));
	test::CScopedLogCapture capture;
	Settings->setStringW("AssetsCryptKey", L"first key");
	ASSERT_TRUE(FileSystem->addArchive("one.kca"));
	// Changing the setting must not affect one.kca, which is already mounted; both archives are
	// read only after this.
	Settings->setStringW("AssetsCryptKey", L"another");
	ASSERT_TRUE(FileSystem->addArchive("two.kca"));
	EXPECT_EQ(read("one.txt"), "first archive");
	EXPECT_EQ(read("two.txt"), "second archive");
	for (const auto& line : capture.sink().Lines) {
		EXPECT_EQ(line.Text.find("first key"), std::string::npos);
		EXPECT_EQ(line.Source.find("another"), std::string::npos);
	}
}

TEST_F(CFileSystemTest, TemporaryNames)
{
	std::vector<uint32_t> draws;
	// Draws are reduced modulo 999999 and written with six digits, so the highest suffix is
	// 999998. The second draw, 1000041, gives 42 again, and 999999 gives 000000.
	FileSystem->setRandomSource([&draws]() {
		static const uint32_t values[] = {42, 999999 + 42, 999998, 999999, 7};
		const uint32_t value = values[draws.size() % 5];
		draws.push_back(value);
		return value;
	});
	Root.writeFile("temp/save000042", "taken");
	// 42 is taken, and again as 999999 + 42
	EXPECT_EQ(FileSystem->getTempFileName(Root / "temp", "save"), "save999998");
	// Two taken names and a free one make three draws; the next two calls go on with 999999 and 7.
	EXPECT_EQ(draws.size(), 3u);
	EXPECT_EQ(FileSystem->getTempFileName(Root / "temp", "save"), "save000000");
	EXPECT_EQ(FileSystem->getTempFileName(Root / "temp", "save"), "save000007");
	// an empty folder is the working folder
	Root.writeFile("work/t000042", "taken");
	// Starts the list again at 42, which is taken in this folder too, so the third draw is used
	// once more.
	draws.clear();
	EXPECT_EQ(FileSystem->getTempFileName("", "t"), "t999998");
}

TEST_F(CFileSystemTest, WritingRemovingRenamingAndFolders)
{
	{
		auto file = CSmartPointer<irr::io::IWriteFile>::adopt(FileSystem->openFileForWriting("new.txt"));
		ASSERT_TRUE(file);
		EXPECT_EQ(file->write("abc", 3), 3);
	}
	{
		// The first writer is gone by now, so its data is in the file; true appends, which keeps
		// abc in front of def.
		auto file = CSmartPointer<irr::io::IWriteFile>::adopt(FileSystem->openFileForWriting("new.txt", true));
		ASSERT_TRUE(file);
		EXPECT_EQ(file->write("def", 3), 3);
	}
	EXPECT_EQ(read("new.txt"), "abcdef");
	EXPECT_EQ(FileSystem->openFileForWriting("assets"), nullptr);
	EXPECT_EQ(FileSystem->openFileForWriting("no/such/folder/x.txt"), nullptr);
	EXPECT_TRUE(FileSystem->renameFile("new.txt", "renamed.txt"));
	EXPECT_FALSE(FileSystem->renameFile("new.txt", "renamed.txt"));
	EXPECT_TRUE(FileSystem->removeFile("renamed.txt"));
	EXPECT_FALSE(FileSystem->removeFile("renamed.txt"));

	EXPECT_EQ(FileSystem->getWorkingDirectory(), Root / "work");
	// a.txt does not exist, yet its path is reduced, so the target need not be there.
	EXPECT_EQ(FileSystem->getAbsolutePath("assets/../a.txt"), Root / "work/a.txt");
	EXPECT_EQ(FileSystem->getAbsolutePath("/x/./y"), "/x/y");
	EXPECT_TRUE(FileSystem->changeWorkingDirectory("assets"));
	EXPECT_EQ(read("only.txt"), "first");
	EXPECT_FALSE(FileSystem->changeWorkingDirectory("no such folder"));

	// longer than the first buffer the working folder is asked into
	std::string deep = Root / "work";
	// Six names of 200 characters with their slashes add 1206 to the path, while each stays below
	// the usual limit of 255 for one name.
	for (int level = 0; level < 6; ++level)
		deep += "/" + std::string(200, static_cast<char>('a' + level));
	std::filesystem::create_directories(deep);
	EXPECT_TRUE(FileSystem->changeWorkingDirectory(deep));
	EXPECT_EQ(FileSystem->getWorkingDirectory(), deep);
	EXPECT_TRUE(FileSystem->changeWorkingDirectory(Root / "work/assets"));

	auto list = CSmartPointer<irr::io::IFileList>::adopt(FileSystem->createFileList());
	// The parent entry, two folders and two files; folders come before files, and the names in
	// each group are in order.
	ASSERT_EQ(list->getFileCount(), 5u);
	EXPECT_STREQ(list->getFileName(0).c_str(), "..");
	EXPECT_TRUE(list->isDirectory(1));
	EXPECT_STREQ(list->getFileName(1).c_str(), "Fonts");
	EXPECT_STREQ(list->getFileName(2).c_str(), "scenes");
	EXPECT_STREQ(list->getFileName(3).c_str(), "both.txt");
	EXPECT_EQ(list->getFileSize(3), 5u);
	EXPECT_EQ(list->findFile((Root / "work/assets/only.txt").c_str()), 4);
}

} // namespace
} // namespace korvix::io
