/*
 * Crashes forked child processes on purpose and checks what the crash handler leaves behind. The
 * child installs the handler and then fails in the requested way; the parent waits, judges the
 * exit status and reads the report from disk. Reports are expected beside the program, or in the
 * data folder when that place cannot take a file.
 */
#include "engine/platform/CCrashHandler.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvix::platform {
namespace {

enum class ECrash
{
	Raise,
	NullWrite,
	StackOverflow,
	Abort
};

// The volatile block is read again after the inner call, so a frame has to stay on the stack and
// the recursion cannot become a loop. With more than 1 KB a frame, a stack of 8 MB is used up
// after about 8,000 calls, long before depth could overflow.
__attribute__((noinline)) int overflow(volatile int depth)
{
	volatile char block[1024];
	block[0] = static_cast<char>(depth);
	if (depth < 0)
		return 0;
	return overflow(depth + 1) + block[0];
}

// Each test crashes a child of its own; the parent never installs the handler.
class CCrashHandlerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static std::atomic<int> serial{0};
		Folder = std::filesystem::temp_directory_path() /
			("crash-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
		// The data folder is not created here, so the handler has to make it when it falls back to
		// it.
		std::filesystem::create_directories(Folder / "program");
	}

	void TearDown() override { std::filesystem::remove_all(Folder); }

	// The child's exit status as waitpid reports it.
	int crashChild(const std::string& programPath, ECrash crash)
	{
		// Assertions failing in the child would not reach the parent, so the child reports through
		// exit codes: 2 to 4 for a broken setup or a crash that did not end it, 128 plus the
		// signal from the handler. _exit skips the exit handlers and buffers inherited from the
		// parent.
		const pid_t child = fork();
		if (child == 0) {
			if (!CCrashHandler::install((Folder / "data" / "Brenmoor" / "Quellbay").string(), programPath))
				_exit(2);
			// a second install changes nothing
			if (CCrashHandler::install("/nowhere", "/nowhere/else"))
				_exit(3);
			switch (crash) {
			case ECrash::Raise:
				raise(SIGSEGV);
				break;
			case ECrash::NullWrite: {
				volatile int* nowhere = nullptr;
				*nowhere = 1;
				break;
			}
			case ECrash::StackOverflow:
				overflow(0);
				break;
			case ECrash::Abort:
				std::abort();
			}
			_exit(4);
		}
		// If fork fails, -1 stays, which WIFEXITED does not accept as a normal exit.
		int status = -1;
		if (child > 0)
			waitpid(child, &status, 0);
		return status;
	}

	static std::vector<std::filesystem::path> reports(const std::filesystem::path& folder)
	{
		std::vector<std::filesystem::path> found;
		if (!std::filesystem::is_directory(folder))
			return found;
		for (const auto& entry : std::filesystem::directory_iterator(folder)) {
			if (entry.path().extension() == ".dmp")
				found.push_back(entry.path());
		}
		return found;
	}

	static std::string readFile(const std::filesystem::path& path)
	{
		std::ifstream file(path);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	std::filesystem::path Folder;
};

TEST_F(CCrashHandlerTest, ReportBesideTheProgramWithTheSignal)
{
	const struct
	{
		ECrash Crash;
		int Signal;
		const char* Name;
	} cases[] = {
		{ECrash::Raise, SIGSEGV, "(SIGSEGV)"},
		{ECrash::NullWrite, SIGSEGV, "(SIGSEGV)"},
		{ECrash::Abort, SIGABRT, "(SIGABRT)"},
	};
	for (const auto& entry : cases) {
		const std::filesystem::path program = Folder / "program" / "quellbay";
		const int status = crashChild(program.string(), entry.Crash);
		ASSERT_TRUE(WIFEXITED(status)) << entry.Name << " status " << status;
		EXPECT_EQ(WEXITSTATUS(status), 128 + entry.Signal) << entry.Name;

		const auto found = reports(Folder / "program");
		ASSERT_EQ(found.size(), 1u) << entry.Name;
		// <program>.<seconds>.dmp
		const std::string file = found[0].filename().string();
		EXPECT_EQ(file.rfind("quellbay.", 0), 0u) << file;
		// 9 is the length of the name with its dot, 4 that of the extension: quellbay.12345.dmp
		// has 18 characters, which leaves 5 digits.
		const std::string seconds = file.substr(9, file.size() - 9 - 4);
		EXPECT_FALSE(seconds.empty());
		EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << file;

		const std::string report = readFile(found[0]);
		EXPECT_NE(report.find("Signal: " + std::to_string(entry.Signal) + " " + entry.Name), std::string::npos)
			<< report;
		EXPECT_NE(report.find("Backtrace:\n"), std::string::npos);
		// the frames themselves follow
		EXPECT_GT(report.size(), report.find("Backtrace:\n") + 20);
		EXPECT_EQ(std::filesystem::status(found[0]).permissions() & std::filesystem::perms::others_all,
			std::filesystem::perms::none);
		// The cases share one folder, and the next one expects to find exactly one report.
		std::filesystem::remove(found[0]);
	}
}

TEST_F(CCrashHandlerTest, ReportInTheDataFolderWhenTheProgramFolderRefuses)
{
	// a program folder that cannot take a file
	const std::filesystem::path program = Folder / "missing" / "quellbay";
	const int status = crashChild(program.string(), ECrash::Raise);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
	const auto found = reports(Folder / "data" / "Brenmoor" / "Quellbay");
	ASSERT_EQ(found.size(), 1u);
	EXPECT_NE(readFile(found[0]).find("(SIGSEGV)"), std::string::npos);
}

// With the normal stack used up, a handler running on it could not start and the signal would kill
// the child, making WIFEXITED false.
TEST_F(CCrashHandlerTest, StackOverflowIsReportedFromTheHandlersOwnStack)
{
	const int status = crashChild((Folder / "program" / "quellbay").string(), ECrash::StackOverflow);
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
	EXPECT_EQ(reports(Folder / "program").size(), 1u);
}

} // namespace
} // namespace korvix::platform
