/*
 * Starts several guards under one name and checks which of them counts as the first instance, what
 * window the later ones find and whether that window is raised. The first guard holds a lock and
 * shares its window through setWindow; a guard built later reads that window and hands it to the
 * raise callback while it is being constructed, so the window must be shared before the later
 * guard is made. The tests also cover a first instance in another process that gets killed, the
 * choice of lock folder, and guards that cannot get a lock at all. Raised windows collect in one
 * list that the fixture empties before each test.
 */
#include "engine/platform/CSingleInstanceGuard.h"

#include "tests/support/CCapturingLogSink.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvix::platform {
namespace {

// Lives outside the fixture because recordRaise is a free function and cannot reach a test's
// members.
std::vector<uint32_t> RaisedWindows;

void recordRaise(uint32_t window) { RaisedWindows.push_back(window); }

// Each test has its own object name and lock folder, so tests running side by
// side do not meet; $XDG_RUNTIME_DIR is pointed at a folder of the test.
class CSingleInstanceGuardTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The counter separates tests within one process and the process id separates processes:
		// the second test of process 4100 gets the tag 4100-1.
		static std::atomic<int> serial{0};
		const std::string tag = std::to_string(getpid()) + "-" + std::to_string(serial++);
		Name = "Guard Test " + tag;
		Folder = std::filesystem::temp_directory_path() / ("guard-test-" + tag);
		std::filesystem::create_directories(Folder / "runtime");
		const char* runtime = std::getenv("XDG_RUNTIME_DIR");
		// Copied before the setenv below, which may invalidate the pointer that getenv returned.
		if (runtime)
			SavedRuntime = runtime;
		// Kept apart from the saved text so that a variable set to empty is restored as empty,
		// while one that was not set is removed again.
		HadRuntime = runtime != nullptr;
		setenv("XDG_RUNTIME_DIR", (Folder / "runtime").c_str(), 1);
		RaisedWindows.clear();
	}

	void TearDown() override
	{
		if (HadRuntime)
			setenv("XDG_RUNTIME_DIR", SavedRuntime.c_str(), 1);
		else
			unsetenv("XDG_RUNTIME_DIR");
		shm_unlink(("/" + Name).c_str());
		std::filesystem::remove_all(Folder);
	}

	// Guards made here within one test share name and data folder, so they compete for the same
	// lock. The caller owns the result.
	CSingleInstanceGuard* makeGuard()
	{
		return new CSingleInstanceGuard(Name, (Folder / "data").string(), &recordRaise);
	}

	std::string Name;
	std::filesystem::path Folder;
	std::string SavedRuntime;
	bool HadRuntime = false;
};

TEST_F(CSingleInstanceGuardTest, FirstWinsAndTheSecondRaisesItsWindow)
{
	std::unique_ptr<CSingleInstanceGuard> first(makeGuard());
	EXPECT_FALSE(first->isAnotherInstance());
	EXPECT_EQ(first->getLockPath(), (Folder / "runtime" / (Name + ".lock")).string());

	// before the first has shared its window, nothing is raised
	{
		// Scoped so that this guard is gone before the window is shared.
		std::unique_ptr<CSingleInstanceGuard> early(makeGuard());
		EXPECT_TRUE(early->isAnotherInstance());
		EXPECT_EQ(early->getRunningWindow(), 0u);
	}
	EXPECT_TRUE(RaisedWindows.empty());

	first->setWindow(0x3c00007);
	std::unique_ptr<CSingleInstanceGuard> second(makeGuard());
	EXPECT_TRUE(second->isAnotherInstance());
	EXPECT_EQ(second->getRunningWindow(), 0x3c00007u);
	EXPECT_EQ(RaisedWindows, std::vector<uint32_t>{0x3c00007u});
	// a later instance shares nothing
	second->setWindow(0x1234);
	// Released first, so that the third guard reads what is left after the second one's setWindow
	// and destruction.
	second.reset();
	std::unique_ptr<CSingleInstanceGuard> third(makeGuard());
	EXPECT_EQ(third->getRunningWindow(), 0x3c00007u);

	// once the first closes, the next one is first again, with a clean object
	third.reset();
	// The lock is free only now; the third guard was a later instance and never held it.
	first.reset();
	std::unique_ptr<CSingleInstanceGuard> next(makeGuard());
	EXPECT_FALSE(next->isAnotherInstance());
	std::unique_ptr<CSingleInstanceGuard> after(makeGuard());
	EXPECT_TRUE(after->isAnotherInstance());
	// The guard now in front has shared no window, so a leftover 0x3c00007 would show here.
	EXPECT_EQ(after->getRunningWindow(), 0u);
}

TEST_F(CSingleInstanceGuardTest, AnotherProcessSeesTheFirstAndAKilledOneLeavesNoLock)
{
	// The child writes one byte once its guard stands and its window is shared. The parent's read
	// waits for that byte, so the second guard cannot be built too early.
	int ready[2];
	ASSERT_EQ(pipe(ready), 0);
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		close(ready[0]);
		CSingleInstanceGuard guard(Name, (Folder / "data").string(), nullptr);
		guard.setWindow(0x5e00011);
		const char answer = guard.isAnotherInstance() ? 'n' : 'y';
		if (write(ready[1], &answer, 1) != 1)
			_exit(2);
		// Stays alive holding the guard until the parent kills it; leaving the loop would run the
		// rest of the test twice.
		for (;;)
			pause();
	}
	// With the parent's write end closed, a child that dies early makes the read return 0 instead
	// of waiting forever.
	close(ready[1]);
	char answer = 0;
	ASSERT_EQ(read(ready[0], &answer, 1), 1);
	close(ready[0]);
	EXPECT_EQ(answer, 'y');

	{
		std::unique_ptr<CSingleInstanceGuard> second(makeGuard());
		EXPECT_TRUE(second->isAnotherInstance());
		EXPECT_EQ(second->getRunningWindow(), 0x5e00011u);
		EXPECT_EQ(RaisedWindows, std::vector<uint32_t>{0x5e00011u});
	}

	// killed: no destructor ran, and yet the lock is gone with the process
	kill(child, SIGKILL);
	int status = 0;
	// kill only sends the signal. Waiting for the child makes sure that it has ended before the
	// successor tries the lock.
	ASSERT_EQ(waitpid(child, &status, 0), child);
	RaisedWindows.clear();
	std::unique_ptr<CSingleInstanceGuard> successor(makeGuard());
	EXPECT_FALSE(successor->isAnotherInstance());
	// its stale window is not handed to the instance after
	std::unique_ptr<CSingleInstanceGuard> later(makeGuard());
	EXPECT_TRUE(later->isAnotherInstance());
	EXPECT_EQ(later->getRunningWindow(), 0u);
	EXPECT_TRUE(RaisedWindows.empty());
}

TEST_F(CSingleInstanceGuardTest, WithoutARuntimeFolderTheLockGoesToTheDataFolder)
{
	unsetenv("XDG_RUNTIME_DIR");
	std::unique_ptr<CSingleInstanceGuard> first(makeGuard());
	EXPECT_FALSE(first->isAnotherInstance());
	EXPECT_EQ(first->getLockPath(), (Folder / "data" / (Name + ".lock")).string());
	// SetUp does not make the data folder, so the guard has to create it before its lock file.
	EXPECT_TRUE(std::filesystem::exists(first->getLockPath()));
	std::unique_ptr<CSingleInstanceGuard> second(makeGuard());
	EXPECT_TRUE(second->isAnotherInstance());
}

TEST_F(CSingleInstanceGuardTest, AGuardThatCannotBeMadeIsNoOtherInstanceAndSaysWhy)
{
	unsetenv("XDG_RUNTIME_DIR");
	// a plain file stands where a folder of the lock should be
	const std::filesystem::path blocker = Folder / "file";
	{
		std::FILE* file = std::fopen(blocker.c_str(), "w");
		ASSERT_NE(file, nullptr);
		std::fclose(file);
	}
	const std::pair<std::string, std::string> cases[] = {
		{(blocker / "data").string(), "Running without the single-instance guard: cannot make the folder of its lock " +
										  (blocker / "data").string()},
		{blocker.string(), "Running without the single-instance guard: cannot make the folder of its lock " +
							   blocker.string()},
		{"relative/data", "Running without the single-instance guard: no absolute folder for its lock"},
		{"", "Running without the single-instance guard: no absolute folder for its lock"},
	};
	// Runs parallel to the cases above. The two paths blocked by a file report the system's error
	// text; the other two report the folder as it was given.
	const char* reasons[] = {"Not a directory", "Not a directory", "relative/data", ""};
	for (size_t i = 0; i < std::size(cases); ++i) {
		SCOPED_TRACE(cases[i].first);
		// A fresh capture in each round, so that the count of one line covers this guard alone.
		test::CScopedLogCapture log;
		CSingleInstanceGuard guard(Name, cases[i].first, &recordRaise);
		EXPECT_FALSE(guard.isAnotherInstance());
		ASSERT_EQ(log.sink().Lines.size(), 1u);
		EXPECT_EQ(log.sink().Lines[0].Level, ELL_WARNING);
		EXPECT_EQ(log.sink().Lines[0].Text, cases[i].second);
		EXPECT_EQ(log.sink().Lines[0].Source, reasons[i]);
		// A guard without a lock must still accept a window and being closed twice.
		guard.setWindow(7);
		guard.close();
		guard.close();
	}
	// The relative folder was refused before anything was made in the working directory.
	EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST_F(CSingleInstanceGuardTest, GuardsOfTwoDataFoldersDoNotSeeEachOther)
{
	// With the runtime folder set, both guards would use the same lock path, since that path is
	// built from the name alone.
	unsetenv("XDG_RUNTIME_DIR");
	auto guardIn = [&](const char* folder) {
		return std::make_unique<CSingleInstanceGuard>(Name, (Folder / folder).string(), &recordRaise);
	};
	auto first = guardIn("one");
	auto other = guardIn("two");
	ASSERT_FALSE(first->isAnotherInstance());
	ASSERT_FALSE(other->isAnotherInstance());
	EXPECT_NE(first->getSharedName(), other->getSharedName());
	// The user id stands between dots, as in ".1000.", so 100 does not match inside 1000.
	EXPECT_NE(first->getSharedName().find("." + std::to_string(geteuid()) + "."), std::string::npos);
	first->setWindow(111);
	other->setWindow(222);
	// This guard is a temporary that is gone at the end of the statement, so it does not disturb
	// the checks after it.
	EXPECT_EQ(guardIn("one")->getRunningWindow(), 111u);
	EXPECT_EQ(guardIn("two")->getRunningWindow(), 222u);
	// closing the other instance leaves this one's object alone
	other.reset();
	auto later = guardIn("one");
	EXPECT_TRUE(later->isAnotherInstance());
	EXPECT_EQ(later->getRunningWindow(), 111u);
}

TEST_F(CSingleInstanceGuardTest, TheObjectNameCannotPointElsewhere)
{
	const std::string sneaky = "../" + Name + "/x";
	CSingleInstanceGuard guard(sneaky, (Folder / "data").string(), &recordRaise);
	EXPECT_FALSE(guard.isAnotherInstance());
	EXPECT_EQ(std::filesystem::path(guard.getLockPath()).parent_path(), Folder / "runtime");
	// The search starts at index 1 to leave out a leading slash; a slash further on would mean
	// that the given name kept its separators.
	EXPECT_EQ(guard.getSharedName().find('/', 1), std::string::npos);
	guard.close();
}

} // namespace
} // namespace korvix::platform
